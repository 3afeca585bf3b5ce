#include "information_dlg.h"

#include "messages.h"

#include <QMouseEvent>
#include <QPixmap>

#include <algorithm>

using tarnwick::DialogAnswer;
using tarnwick::MessageButtons;

namespace {

// Where the detail stands in the picture: under the sentence, which starts right of the badge.
constexpr int kDetailLeft = 86;
constexpr int kDetailTop = 80;
constexpr int kDetailRight = 20;
// Detail lines start lower, under a sentence of three lines, and stand a little apart.
constexpr int kLinesTop = 92;
constexpr int kLineGap = 4;
// Room between the last line of the detail and the button row.
constexpr int kDetailBottom = 12;

}  // namespace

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

QLabel& CInformationDlg::detailLabel()
{
    if (!m_detail) {
        m_detail = new QLabel(noteImageLabel);
        // A file name is never read as markup.
        m_detail->setTextFormat(Qt::PlainText);
        m_detail->setGeometry(kDetailLeft, kDetailTop, noteImageLabel->width() - kDetailLeft - kDetailRight, 22);
        m_detail->setStyleSheet(QStringLiteral("color: rgb(240, 156, 52);"));
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(12);
        m_detail->setFont(font);
    }
    return *m_detail;
}

void CInformationDlg::setDetail(const QString& detail)
{
    QLabel& label = detailLabel();
    const QFontMetrics metrics(label.font());
    label.setText(metrics.elidedText(detail, Qt::ElideMiddle, label.width()));
    label.setToolTip(detail);
    label.setProperty("detail", detail);
}

void CInformationDlg::setDetailLines(const QStringList& lines)
{
    QLabel& label = detailLabel();
    label.setWordWrap(true);
    label.setTextFormat(Qt::RichText);
    // A little space between the lines tells one from the next when they wrap.
    QString html;
    for (const QString& line : lines)
        html += QStringLiteral("<p style=\"margin: %1px 0 0 0\">%2</p>")
                    .arg(html.isEmpty() ? 0 : kLineGap)
                    .arg(line.toHtmlEscaped());
    label.setText(html);
    label.setToolTip(QString());
    label.setProperty("detail", lines.join(QLatin1Char('\n')));
    const int width = maximumWidth();
    const int textWidth = width - kDetailLeft - kDetailRight;
    const int textHeight = label.heightForWidth(textWidth);
    // Below the sentence, however many lines the picture gives it.
    label.setGeometry(kDetailLeft, kLinesTop, textWidth, textHeight);
    // The picture keeps its place at the top; the area under it holds the lines.
    const int buttonRow = height() - noteImageLabel->height();
    noteImageLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    noteImageLabel->setFixedSize(width, std::max(noteImageLabel->height(), kLinesTop + textHeight + kDetailBottom));
    setMaximumHeight(QWIDGETSIZE_MAX);
    setFixedSize(width, noteImageLabel->height() + buttonRow);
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
