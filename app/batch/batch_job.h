#pragma once
// The values of one batch job as the worker reads them from the job's description.
#include <QString>

namespace Zal {

enum EBatchMode : int { BM_Raw = 0, BM_Ldr = 1, BM_Hdr = 2, BM_Compose = 3 };

struct SBatchJob {
  int colorSpace = -1;
  int intent = -1;
  int quality = -1;
  int mode = BM_Compose;
  QString inputFolder;
  QString outputFolder;
  int composeNumber = -1;
  bool alignment = false;
  int toneMappingType = -1;
  bool saveJpeg = false;
  bool saveHdr = false;
  bool overwrite = true;
  bool antiGhost = false;
};

}  // namespace Zal
