#pragma once

#include "frameless_drag.h"
#include "modal_seam.h"
#include "ui_is_save.h"

#include <QDialog>

// The question "Do you want to save the image?" before unsaved edits would be dropped. Its owner
// connects btn_Yes and btn_No and closes the prompt from its handlers; Cancel and Escape reject it.
class CIsSave : public QDialog, public Ui::IsSave, public tarnwick::AnswerableDialog {
    Q_OBJECT

public:
    explicit CIsSave(QWidget* parent);
    ~CIsSave() override;

    // Runs the prompt modally (or lets the test hook answer it); 0 for every answer.
    int exec() override;

    QAbstractButton* answerButton(tarnwick::DialogAnswer answer) const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private slots:
    void mouseMoveFilter();

private:
    tarnwick::FramelessDrag m_drag;
};
