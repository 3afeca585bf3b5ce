#include "frameless_drag.h"

#include <QMouseEvent>
#include <QWidget>

namespace tarnwick {

void FramelessDrag::press(const QMouseEvent& event)
{
    if (event.button() == Qt::LeftButton && event.modifiers() == Qt::NoModifier) {
        m_pressOffset = event.pos();
        m_dragging = true;
    }
}

void FramelessDrag::move(QWidget& window, const QMouseEvent& event) const
{
    if (m_dragging)
        window.move(event.globalPos() - m_pressOffset);
}

}  // namespace tarnwick
