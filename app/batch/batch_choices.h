#pragma once
// What the batch dialog hands to the description writers: the user's choices for one job.
#include <QString>

namespace Zal {

struct SBatchChoices {
  QString inputFolder;
  QString outputFolder;
  bool overwrite = true;
  // The main window's save preferences.
  int colorSpace = 0;
  int intent = 0;
  int quality = 2;
  bool saveJpeg = true;
  bool saveHdr = false;
  int mode = 3;  // 0 RAW, 1 LDR, 2 HDR, 3 COMPOSE
  QString composeNumber = QStringLiteral("3");
  bool alignment = false;
  bool antiGhost = false;
  // The selected tone-mapping method: 1 balancer, 2 enhancer, 3 compressor, 0 none.
  int toneMapping = 1;
  int ltbStrength = 0;
  int ltbLocalLighting = 0;
  int lteStrength = 0;
  int lteFillLight = 0;
  int ftcStrength = 0;
  // The settings panel's raw slider values.
  int temperature = 4500;
  int tint = 550;
  int brightness = 0;
  int contrast = 0;
  int saturation = 0;
  int whitePoint = 0;
  int blackPoint = 0;
  int noise = 0;
};

}  // namespace Zal
