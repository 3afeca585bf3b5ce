/*
 * Sets the strength on the enhancement object of a freshly built engine, then executes that object
 * as the job.
 */
#include "ie_thread.h"

namespace Zal {

CIEThread::CIEThread(QObject* parent) : CObjectChanges(workerProfile(EWorkerKind::ImageEnhancement), parent) {}

CIEThread::~CIEThread() { tearDown(); }

bool CIEThread::setIEInfo(CImageEntity* input, CImageEntity* output, int strength, int requestId) {
  // Set before the engine is built, so that messages logged during set-up already carry this id.
  setRequestId(requestId);
  setUpEngine({input, output});
  change<CAlgorithmImageEnhance>("Algorithm_ImageEnhance",
                                 [&](CAlgorithmImageEnhance& enhance) { enhance.setValue(strength); });
  return true;
}

int CIEThread::executeJob(QString* message) { return executeObject("Algorithm_ImageEnhance", message); }

}  // namespace Zal
