#pragma once

#include "frameless_drag.h"
#include "modal_seam.h"
#include "ui_information_dlg.h"

#include <QDialog>
#include <QLabel>
#include <QString>
#include <QStringList>

// The program's message box: a picture that carries the message's sentence (chosen by an
// InfoMessageId) over OK or Yes and No.
class CInformationDlg : public QDialog, public Ui::InfomationDialog, public tarnwick::AnswerableDialog {
    Q_OBJECT

public:
    // text is kept for the caller's records; the picture shows the message.
    CInformationDlg(QWidget* parent, QString text);
    ~CInformationDlg() override;

    // Chooses the picture and the buttons of a message; an id outside the table shows neither.
    void setMessage(int id);

    // Runs the box modally (or lets the test hook answer it): 1 after Yes or OK, 0 otherwise.
    int exec() override;

    // A line under the message's sentence that names what it is about (a file, for instance); the
    // picture cannot carry it. Too long a line is shortened in the middle and shown whole as the
    // tool tip.
    void setDetail(const QString& detail);
    // Lines under the sentence, each shown whole and wrapped where it is too long for one: the box
    // takes its widest size and grows down to hold them, its buttons staying at its foot.
    void setDetailLines(const QStringList& lines);
    // The detail as given, its lines joined by line feeds.
    QString detail() const;

    int messageId() const { return m_messageId; }
    const QString& text() const { return m_text; }

    QAbstractButton* answerButton(tarnwick::DialogAnswer answer) const override;

    // Which button closed the box: 0 none, 1 Yes, 2 No, 3 OK.
    int buttonId = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private slots:
    void onSetButtonId();

private:
    void showFace(const QString& picture);
    // The label of the detail, made on first use: below the sentence, aligned with it (the sentence
    // starts right of the message's badge).
    QLabel& detailLabel();

    QString m_text;
    QLabel* m_detail = nullptr;
    tarnwick::FramelessDrag m_drag;
    int m_messageId = 0;
};
