/*
 * Asks whether to save, with the question drawn as a picture and the box draggable by its
 * background. Answers reach the owner through the buttons' signals and not through the return
 * value of exec.
 */
#include "is_save.h"

#include "messages.h"

#include <QMouseEvent>
#include <QPixmap>

using tarnwick::DialogAnswer;

CIsSave::CIsSave(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint)
{
    setupUi(this);
    // The question exists only as pixels; assistive technology reads it from here.
    setAccessibleName(QString::fromUtf8(tarnwick::savePromptMessage().sentence));
    // The window takes the size of its background picture, which is loaded here just to be
    // measured.
    resize(QPixmap(QStringLiteral(":/res/tarnwick/Images/WarningDlg/background.png")).size());
    for (QPushButton* button : {btn_Yes, btn_No, pushButton_3})
        connect(button, &QPushButton::pressed, this, &CIsSave::mouseMoveFilter);
}

CIsSave::~CIsSave() = default;

int CIsSave::exec()
{
    // The result is dropped on purpose: callers learn the answer from the button handlers.
    tarnwick::execModal(*this, *this);
    return 0;
}

QAbstractButton* CIsSave::answerButton(DialogAnswer answer) const
{
    switch (answer) {
    case DialogAnswer::Yes:
        return btn_Yes;
    case DialogAnswer::No:
        return btn_No;
    case DialogAnswer::Cancel:
        return pushButton_3;
    case DialogAnswer::Ok:
    // Neither has a button here, so execModal rejects the prompt for both.
    case DialogAnswer::Escape:
        break;
    }
    return nullptr;
}

void CIsSave::mousePressEvent(QMouseEvent* event) { m_drag.press(*event); }

void CIsSave::mouseMoveEvent(QMouseEvent* event) { m_drag.move(*this, *event); }

void CIsSave::mouseReleaseEvent(QMouseEvent*) { m_drag.stop(); }

// Runs when a button is pressed and ends any drag, so the box does not follow the cursor from
// there.
void CIsSave::mouseMoveFilter() { m_drag.stop(); }
