#pragma once
// Steps of the review tool kept in files of their own; each gets the tool's way of photographing
// a window and of waiting until the main window is ready.
class CMainWindow;
class QDir;
class QString;
class QWidget;

using Photograph = bool (*)(QWidget& widget, const QDir& out, const QString& name);
using WaitUntilReady = bool (*)(CMainWindow& window);

// Crop: the crop dialog as it opens on the picture, a 3:2 crop dragged and cut in it, and the main
// window after Confirm.
bool photographCrop(CMainWindow& window, const QDir& out, Photograph photograph, WaitUntilReady waitUntilReady);
