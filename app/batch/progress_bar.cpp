/*
 * Draws a progress bar from pictures. setValue turns a percentage into a fill width and starts or
 * stops the timer, whose ticks swap the groove picture; both only request a repaint, and
 * paintEvent draws from the stored state.
 */
#include "progress_bar.h"

#include <QPainter>
#include <QTimer>

#include <cmath>

namespace {

const QString kFolder = QStringLiteral(":/res/tarnwick/Images/batchWidget/progressBar/");
constexpr int kBlinkMs = 200;

QPixmap groove(bool phase)
{
    return QPixmap(kFolder + (phase ? QStringLiteral("progressBar_bg.png") : QStringLiteral("progressBar_bg2.png")));
}

}  // namespace

CProgressBar::CProgressBar(QWidget* parent)
    : QWidget(parent),
      m_groove(groove(true)),
      m_left(kFolder + QStringLiteral("progressBar_left.png")),
      m_middle(kFolder + QStringLiteral("progressing.png")),
      m_right(kFolder + QStringLiteral("progressBar_right.png")),
      m_timer(new QTimer(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    // The size and the scale follow the pictures.
    setFixedSize(m_groove.size());
    // The fill gets the groove's width less both caps: a 420 pixel groove with 10 pixel caps gives
    // 4 pixels per percent, so 37 percent fills 148.
    m_pixelsPerPercent = (m_groove.width() - m_left.width() - m_right.width()) / 100.0;
    m_timer->setInterval(kBlinkMs);
    connect(m_timer, &QTimer::timeout, this, &CProgressBar::onTimeOut);
}

CProgressBar::~CProgressBar() = default;

void CProgressBar::setValue(int percent)
{
    m_fillWidth = int(std::trunc(percent * m_pixelsPerPercent));
    // Starting a running timer restarts its interval, so calls less than 200 ms apart hold the
    // blink back.
    if (percent < 1)
        m_timer->stop();
    else
        m_timer->start();
    update();
}

bool CProgressBar::isBlinking() const { return m_timer->isActive(); }

void CProgressBar::onTimeOut()
{
    m_phase = !m_phase;
    m_groove = groove(m_phase);
    update();
}

void CProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_groove);
    // At zero the caps are left out too.
    if (m_fillWidth <= 0)
        return;
    painter.drawPixmap(0, 0, m_left);
    painter.drawPixmap(QRect(m_left.width(), 0, m_fillWidth, m_middle.height()), m_middle);
    painter.drawPixmap(m_left.width() + m_fillWidth, 0, m_right);
}
