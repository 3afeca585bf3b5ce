#pragma once
// What the review steps share: waiting for the engine with the event loop running, and the PNGs of
// the window.
#include <QList>
#include <QString>

#include <functional>

class CMainWindow;
class QDir;
class QWidget;

namespace tarnwick::screens {

// Processes events until `done` holds or three minutes have passed; whether it holds.
bool waitFor(const std::function<bool()>& done);
// The window has finished a step once it is no longer busy and the engine has no import running;
// a short settle lets the last preview reach the view.
bool waitUntilReady(CMainWindow& window);
// Writes the widget to OUT/name.png and prints the path; false when it cannot be written.
bool photograph(QWidget& widget, const QDir& out, const QString& name);
// Writes the main window, with the dialogs over it (each centred on the window, as they open), to
// OUT/name.png and prints the path; false when it cannot be written.
bool photograph(CMainWindow& window, const QList<QWidget*>& dialogs, const QDir& out, const QString& name);

}  // namespace tarnwick::screens
