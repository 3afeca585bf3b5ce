#include "effect_thread.h"

#include <QPolygon>

namespace Zal {

namespace {
const QString kEffect = QStringLiteral("AlgorithmGlobal_Effect#0");
const QString kBlend = QStringLiteral("AlgorithmImage_Blend#0");
}  // namespace

CEffectThread::CEffectThread(QObject* parent) : CObjectChanges(workerProfile(EWorkerKind::EffectPreview), parent) {}

CEffectThread::~CEffectThread() { tearDown(); }

bool CEffectThread::setEffectInfo(CImageEntity* source, CImageEntity* output, const AlgorithmValues& values,
                                  QVector<QPoint> curve) {
  setUpEngine({source, output});
  effect_ = requireObject<CAlgorithmGlobalEffect>(kEffect);
  blend_ = requireObject<CAlgorithmImageBlend>(kBlend);
  applyAdjustments(values, curve);
  // The stage of the first render reaches the client the way the engine's own messages do.
  onLogMessage(QString(), LML_Information, EPS_PROCESSING, QString());
  QString message;
  const int code = executeObject("Rotate#0", &message);
  emit finished(code, message, kFirstRenderRequestId);
  return true;
}

void CEffectThread::applyAdjustments(const AlgorithmValues& v, const QVector<QPoint>& curve) {
  change<CAlgorithmGlobalBrightness>("AlgorithmGlobal_Brightness#0", [&](auto& o) { o.setValue(v[EPA_BRIGHTNESS]); });
  change<CAlgorithmGlobalSaturation>("AlgorithmGlobal_Saturation#0", [&](auto& o) { o.setValue(v[EPA_SATURATION]); });
  change<CAlgorithmGlobalContrast>("AlgorithmGlobal_Contrast#0", [&](auto& o) { o.setValue(v[EPA_CONTRAST]); });
  change<CAlgorithmColor>("AlgorithmColor#0", [&](auto& o) {
    o.setTempValue(v[EPA_TEMP]);
    o.setTintValue(v[EPA_TINT]);
  });
  change<CAlgorithmExposure>("AlgorithmGlobal_Exposure#0", [&](auto& o) { o.setExposureValue(v[EPA_EXPOSURE]); });
  change<CAlgorithmLightDark>("AlgorithmGlobal_LightDark#0", [&](auto& o) {
    o.setLightValue(v[EPA_HIGHLIGHTS]);
    o.setDarkValue(v[EPA_SHADOWS]);
  });
  change<CAlgorithmAberration>("Algorithm_Aberration#0", [&](auto& o) {
    o.setRedValue(v[EPA_ABERRATION_RED]);
    o.setBlueValue(v[EPA_ABERRATION_BLUE]);
  });
  change<CAlgorithmLensCorrection>("Algorithm_LensCorrection#0", [&](auto& o) {
    o.setAmountValue(v[EPA_LENS_AMOUNT]);
    o.setMidpointValue(v[EPA_LENS_MIDPOINT]);
  });
  change<CAlgorithmWhiteBlackPoint>("AlgorithmGlobal_WhiteBlackPoint#0", [&](auto& o) {
    o.setWhiteValue(v[EPA_WHITE_POINT]);
    o.setBlackValue(v[EPA_BLACK_POINT]);
  });
  change<CAlgorithmCurve>("AlgorithmGlobal_Curve#0", [&](auto& o) { o.setCurveValue(QPolygon(curve)); });
  change<CAlgorithmSmoothAndSharp>("Algorithm_SmoonthSharp#0", [&](auto& o) {
    o.setRadiusValue(double(v[EPA_SMOOTHSHARP_RADIUS]));
    o.setAmountValue(v[EPA_SMOOTHSHARP_AMOUNT]);
    o.setThresholdValue(v[EPA_SMOOTHSHARP_THRESHOLD]);
  });
  changeObject(effect_, [&](CAlgorithmGlobalEffect& effect) {
    effect.setEffecttype(1);
    effect.setIndex(v[EPA_EFFECT]);
  });
  changeObject(blend_, [&](CAlgorithmImageBlend& blend) { blend.setValue(v[EPA_BLEND]); });
  change<CRotate>("Rotate#0", [&](auto& o) { o.setValue(v[kRotationValue]); });
}

bool CEffectThread::pipeline(int pid, int value, int requestId, bool coalesce) {
  return CQueuedWorker::pipeline(pid, value, requestId, coalesce);
}

void CEffectThread::setPipeline(const SPipelineCommand& command) {
  switch (command.pid) {
    case ShowEffect: return showEffect(command.param.value);
    case SetBlend: return setBlend(command.param);
  }
  emit finished(-1, QStringLiteral("pid is invalid or not be supported by setPipeline: %1!").arg(command.pid),
                requestId());
}

void CEffectThread::showEffect(int effectId) {
  if (!effect_) {
    emit finished(-1, reportMissing(kEffect), requestId());
    return;
  }
  int code = 0;
  QString message;
  // A disabled effect shows nothing; the answer still comes.
  if (effect_->isEnabled()) {
    // Chosen again or not, the effect is rendered, and always at full strength.
    changeObject(effect_, [&](CAlgorithmGlobalEffect& effect) { effect.setIndex(effectId); });
    change<CAlgorithmImageBlend>(kBlend, [](CAlgorithmImageBlend& blend) { blend.setValue(0); });
    effect_->execute(true);
    code = effect_->getLastError(&message);
  }
  emit finished(code, message, requestId());
}

void CEffectThread::setBlend(const SPipelineParam& param) {
  if (!blend_) {
    emit finished(-1, reportMissing(kBlend), requestId());
    return;
  }
  const bool enabled = blend_->isEnabled();
  const bool unchanged = enabled && blend_->getValue() == param.value;
  const bool answers = !unchanged && !param.quiet;
  if (enabled) blend_->setEnabled(false);
  // -1 keeps the current strength; a disabled blend still stores the value for later.
  if (param.value != -1) blend_->setValue(param.value);
  int code = 0;
  QString message;
  if (enabled) {
    blend_->setEnabled(true);
    if (answers) {
      blend_->execute(true);
      code = blend_->getLastError(&message);
    }
  }
  if (answers) emit finished(code, message, requestId());
}

void CEffectThread::resetWorkerState() {
  effect_ = nullptr;
  blend_ = nullptr;
  CObjectChanges::resetWorkerState();
}

}  // namespace Zal
