/*
 * Renders a picture through one photo effect. Setup records the request id, prepares the engine
 * with both images and selects the effect by index; the job then executes that same effect object,
 * so setup has to come first.
 */
#include "effect_icon.h"

namespace Zal {

namespace {
const QString kEffectObject = QStringLiteral("AlgorithmGlobal_Effect#0");
}

CEffectIcon::CEffectIcon(QObject* parent) : CObjectChanges(workerProfile(EWorkerKind::EffectIcon), parent) {}

CEffectIcon::~CEffectIcon() { tearDown(); }

bool CEffectIcon::setEffectIconInfo(CImageEntity* input, CImageEntity* output, int effectIndex, int /*reserved*/,
                                    int requestId) {
  setRequestId(requestId);
  setUpEngine({input, output});
  // The effect type stays as the project sets it.
  change<CAlgorithmGlobalEffect>(kEffectObject, [&](CAlgorithmGlobalEffect& effect) { effect.setIndex(effectIndex); });
  return true;
}

int CEffectIcon::executeJob(QString* message) { return executeObject(kEffectObject, message); }

}  // namespace Zal
