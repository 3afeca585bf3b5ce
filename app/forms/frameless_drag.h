#pragma once

#include <QPoint>

class QMouseEvent;
class QPixmap;
class QWidget;

namespace tarnwick {

// Moves a frameless window by its background: a left press without modifiers starts a drag, moves
// follow the cursor, a release or a press on one of its buttons ends it.
class FramelessDrag {
public:
    void press(const QMouseEvent& event);
    void move(QWidget& window, const QMouseEvent& event) const;
    void stop() { m_dragging = false; }
    bool dragging() const { return m_dragging; }

private:
    QPoint m_pressOffset;
    bool m_dragging = false;
};

// Sizes a frameless window to its outline picture and cuts away the picture's transparent parts
// (an opaque picture leaves the window rectangular). A null picture changes nothing.
void shapeToPicture(QWidget& window, const QPixmap& outline);

}  // namespace tarnwick
