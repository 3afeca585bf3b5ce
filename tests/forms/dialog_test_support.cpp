/*
 * Feeds synthetic mouse events straight to a widget and queues actions for a modal loop, so
 * dialogs can be driven without a real cursor.
 */
#include "dialog_test_support.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

namespace tarnwick::test {

void sendMouse(QWidget& widget, int type, QPoint pos, QPoint global, Qt::MouseButton button,
               Qt::KeyboardModifiers modifiers)
{
    // Qt reports the buttons still down after the event, hence none on release; a move names no
    // causing button, only held ones.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(static_cast<QEvent::Type>(type), pos, pos, global,
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, modifiers);
    QApplication::sendEvent(&widget, &event);
}

QPoint dragWindow(QWidget& window, QPoint press, QPoint by, Qt::KeyboardModifiers modifiers)
{
    // Taken once, before the press: the window may move during the drag, which would shift a later
    // mapping.
    const QPoint global = window.mapToGlobal(press);
    sendMouse(window, QEvent::MouseButtonPress, press, global, Qt::LeftButton, modifiers);
    sendMouse(window, QEvent::MouseMove, press + by, global + by, Qt::LeftButton, modifiers);
    sendMouse(window, QEvent::MouseButtonRelease, press + by, global + by, Qt::LeftButton, modifiers);
    return window.pos();
}

void whenModal(std::function<void()> action)
{
    QTimer::singleShot(0, [action = std::move(action)] { action(); });
}

}  // namespace tarnwick::test
