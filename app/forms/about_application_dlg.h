#pragma once

#include "modal_seam.h"
#include "ui_about_application.h"

#include <QDialog>

// The About box: the program's title, version and rights notice over its icon, with one OK button.
class CAboutApplicationDlg : public QDialog, public Ui::AboutApplication, public tarnwick::AnswerableDialog {
    Q_OBJECT

public:
    explicit CAboutApplicationDlg(QWidget* parent);
    ~CAboutApplicationDlg() override;

    // Runs the box modally (or lets the test hook answer it); 0 however it is left.
    int exec() override;

    QAbstractButton* answerButton(tarnwick::DialogAnswer answer) const override;
};
