/*
 * Shows the version as "v1.0.1", filled in from three numbers, and runs the box through execModal,
 * where Ok is the one answer that has a button.
 */
#include "about_application_dlg.h"

CAboutApplicationDlg::CAboutApplicationDlg(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint)
{
    setupUi(this);
    version->setText(tr("v%1.%2.%3").arg(1).arg(0).arg(1));
}

CAboutApplicationDlg::~CAboutApplicationDlg() = default;

int CAboutApplicationDlg::exec() { return tarnwick::execModal(*this, *this); }

QAbstractButton* CAboutApplicationDlg::answerButton(tarnwick::DialogAnswer answer) const
{
    return answer == tarnwick::DialogAnswer::Ok ? pushButton : nullptr;
}
