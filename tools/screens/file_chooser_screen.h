#pragma once
// A review step of tarnwick_screens: the Create HDR dialog's Browse opens the file chooser on the
// exposures' folder, and the window with both dialogs over it is written as a PNG.
#include <QDir>

// True when the picture was written into `out`.
bool photographCreateHdrFileChooser(const QDir& exposures, const QDir& out);
