#pragma once

class CMainWindow;
class QDir;
class QString;
class QWidget;

namespace tarnwick::screens {

// How the tool photographs a widget into out, and waits until the main window is ready.
using Photograph = bool (*)(QWidget& widget, const QDir& out, const QString& name);
using WaitUntilReady = bool (*)(CMainWindow& window);

// Crop on the window's picture: the crop dialog as it opens, a 3:2 crop dragged a quarter smaller
// and cut, and the main window after Confirm; 6_crop_dialog.png, 7_crop_3_2.png and 8_cropped.png
// in out. False when a step fails.
bool photographCrop(CMainWindow& window, const QDir& out, Photograph photograph, WaitUntilReady waitUntilReady);

}  // namespace tarnwick::screens
