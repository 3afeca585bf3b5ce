#include "tmo_thread.h"

#include <QDebug>

namespace Zal {

CTMOThread::CTMOThread(QObject* parent) : CObjectChanges(workerProfile(EWorkerKind::ToneMapping), parent) {}

CTMOThread::~CTMOThread() { tearDown(); }

bool CTMOThread::setTMOInfo(CImageEntity* source, CImageEntity* merged, CImageEntity* output,
                            const ToneMappingValues& values, QString sourceFileName, bool alignment, bool antiGhost,
                            int requestId) {
  setRequestId(requestId);
  setUpEngine({merged, source, output});
  if (base())
    qDebug().noquote() << ":" + base()->getConfigValue("Project", "PipelineFile", QVariant()).toString();
  change<CAlgorithmMerge>("AlgorithmMerge", [&](CAlgorithmMerge& merge) {
    merge.setAlignment(alignment);
    merge.setAntiGhost(antiGhost);
  });
  // Before the first tone mapping of a document the merge result is still empty.
  const bool firstRun = !merged || merged->getImageCount() == 0;
  change<CAlgorithmToneMapping>("AlgorithmToneMapping", [&](CAlgorithmToneMapping& toneMapping) {
    if (firstRun) toneMapping.setResizeMerge(true);
    toneMapping.setResizeNone(true);
    setToneMappingValues(toneMapping, values);
    toneMapping.setSourceFileName(sourceFileName);
  });
  return true;
}

// The merge runs the tone mapping after it in the project's graph.
int CTMOThread::executeJob(QString* message) { return executeObject("AlgorithmMerge", message); }

}  // namespace Zal
