#pragma once

#include <QPoint>
#include <Qt>

#include <functional>

class QWidget;

namespace tarnwick::test {

// Sends a mouse event of type to widget at pos (its coordinates) with the cursor at global.
void sendMouse(QWidget& widget, int type, QPoint pos, QPoint global, Qt::MouseButton button,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Presses the left button at `press` (window coordinates) with modifiers, moves the mouse by `by`
// and releases it; answers where the window is afterwards.
QPoint dragWindow(QWidget& window, QPoint press, QPoint by, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Runs action once the next modal event loop has started.
void whenModal(std::function<void()> action);

}  // namespace tarnwick::test
