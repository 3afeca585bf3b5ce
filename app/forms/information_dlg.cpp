#include "information_dlg.h"

#include "messages.h"

#include <QMouseEvent>
#include <QPixmap>

using tarnwick::DialogAnswer;
using tarnwick::MessageButtons;

CInformationDlg::CInformationDlg(QWidget* parent, QString text)
    : QDialog(parent, Qt::FramelessWindowHint), m_text(std::move(text))
{
    setupUi(this);
    for (QPushButton* button : {yes_btn, no_btn, ok_btn, cancel_btn}) {
        button->hide();
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, &CInformationDlg::onSetButtonId);
    }
    buttonId = 0;
}

CInformationDlg::~CInformationDlg() = default;

void CInformationDlg::setMessage(int id)
{
    const tarnwick::MessageRow* message = tarnwick::findMessage(id);
    if (!message)
        return;
    m_messageId = id;
    // The sentence exists only as pixels; assistive technology reads it from here.
    setAccessibleName(QString::fromUtf8(message->sentence));
    const QString picture = tarnwick::imagePath(QString::fromUtf8(message->picture));
    if (message->buttons == MessageButtons::None) {
        showFace(picture);
        return;
    }
    noteImageLabel->setPixmap(QPixmap(picture));
    const bool question = message->buttons == MessageButtons::YesNo;
    yes_btn->setVisible(question);
    no_btn->setVisible(question);
    ok_btn->setVisible(!question);
}

// The picture becomes the box's whole face: the box is cut down to it and shows no button.
void CInformationDlg::showFace(const QString& picture)
{
    widget->setStyleSheet(QStringLiteral("QWidget#widget{background-image: url(%1);}").arg(picture));
    tarnwick::shapeToPicture(*this, QPixmap(picture));
}

void CInformationDlg::setDetail(const QString& detail)
{
    if (!m_detail) {
        // Below the sentence, aligned with it (the sentence starts right of the message's badge).
        m_detail = new QLabel(noteImageLabel);
        m_detail->setGeometry(86, 80, noteImageLabel->width() - 86 - 20, 22);
        m_detail->setStyleSheet(QStringLiteral("color: rgb(240, 156, 52);"));
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(12);
        m_detail->setFont(font);
    }
    const QFontMetrics metrics(m_detail->font());
    m_detail->setText(metrics.elidedText(detail, Qt::ElideMiddle, m_detail->width()));
    m_detail->setToolTip(detail);
    m_detail->setProperty("detail", detail);
}

QString CInformationDlg::detail() const { return m_detail ? m_detail->property("detail").toString() : QString(); }

int CInformationDlg::exec() { return tarnwick::execModal(*this, *this); }

QAbstractButton* CInformationDlg::answerButton(DialogAnswer answer) const
{
    switch (answer) {
    case DialogAnswer::Yes:
        return yes_btn;
    case DialogAnswer::No:
        return no_btn;
    case DialogAnswer::Ok:
        return ok_btn;
    case DialogAnswer::Cancel:
        return cancel_btn;
    case DialogAnswer::Escape:
        break;
    }
    return nullptr;
}

// Dragging over a button must not move the box.
bool CInformationDlg::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    return widget && widget->isEnabled() && watched->inherits("QPushButton") && event->type() == QEvent::MouseMove;
}

void CInformationDlg::mousePressEvent(QMouseEvent* event) { m_drag.press(*event); }

void CInformationDlg::mouseMoveEvent(QMouseEvent* event) { m_drag.move(*this, *event); }

void CInformationDlg::mouseReleaseEvent(QMouseEvent*) { m_drag.stop(); }

void CInformationDlg::onSetButtonId()
{
    const QObject* button = sender();
    if (button == yes_btn)
        buttonId = 1;
    else if (button == no_btn)
        buttonId = 2;
    else if (button == ok_btn)
        buttonId = 3;
    else
        buttonId = 0;
}
