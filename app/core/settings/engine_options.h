#pragma once
// The user's settings that the engine instances take when they are made (their options map).
#include <QVariantMap>

// From the settings file at `settingsPath`, group "decoding":
//   maxPixels           image files declaring more pixels are refused before decoding;
//   converterTimeLimit  seconds the camera-raw converter may take for one file.
// Missing, zero or unreadable values are left out, so the engine keeps its defaults (the larger of
// 250 megapixels and what memory allows; a minute plus two seconds per megabyte of the file).
QVariantMap engineOptions();
