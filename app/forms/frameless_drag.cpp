#include "frameless_drag.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>

namespace tarnwick {

void FramelessDrag::press(const QMouseEvent& event)
{
    if (event.button() == Qt::LeftButton && event.modifiers() == Qt::NoModifier) {
        // Relative to the window, so a press at (10, 5) followed by a cursor at global (300, 200)
        // puts the window at (290, 195).
        m_pressOffset = event.pos();
        m_dragging = true;
    }
}

void FramelessDrag::move(QWidget& window, const QMouseEvent& event) const
{
    if (m_dragging)
        window.move(event.globalPos() - m_pressOffset);
}

void shapeToPicture(QWidget& window, const QPixmap& outline)
{
    if (outline.isNull())
        return;
    window.resize(outline.size());
    const QBitmap alpha = outline.mask();
    // An opaque picture has a null mask, so the region falls back to the full rectangle.
    window.setMask(alpha.isNull() ? QRegion(outline.rect()) : QRegion(alpha));
}

}  // namespace tarnwick
