/*
 * Renders the preview of an adjusted picture and keeps it ready for the client. Setup looks up the
 * engine objects, loads the adjustment values and queues a first full render; after that each
 * command goes through setPipeline to a full render, an effect change or a blend change. An answer
 * stores the output picture under the preview mutex and then emits finished. The effect and blend
 * objects keep their settings between commands, so what one command sets is the starting point of
 * the next.
 */
#include "effect_thread.h"

#include <QPolygon>

namespace Zal {

namespace {
const QString kEffect = QStringLiteral("AlgorithmGlobal_Effect#0");
const QString kBlend = QStringLiteral("AlgorithmImage_Blend#0");
const QString kOutput = QStringLiteral("OutputImageEntity#0");
}  // namespace

CEffectThread::CEffectThread(QObject* parent) : CObjectChanges(workerProfile(EWorkerKind::EffectPreview), parent) {}

CEffectThread::~CEffectThread() { tearDown(); }

bool CEffectThread::setEffectInfo(CImageEntity* source, CImageEntity* output, CImageEntity* thumbnailSource,
                                  const AlgorithmValues& values, QVector<QPoint> curve) {
  setUpEngine({source, output, thumbnailSource});
  effect_ = requireObject<CAlgorithmGlobalEffect>(kEffect);
  blend_ = requireObject<CAlgorithmImageBlend>(kBlend);
  output_ = requireObject<CImageEntity>(kOutput);
  // Has to follow the lookups above, because the effect and the blend are changed through the
  // stored pointers while the other objects are found by name.
  applyAdjustments(values, curve);
  // The first render is the worker's first command: the GUI thread never waits for it.
  pipeline(RenderAll, 0, kFirstRenderRequestId, false);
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
  // The type is set here as well as the index; later effect commands change only the index.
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

// Takes the mutex because answer() replaces the picture while a client may be asking for it; the
// returned QImage shares its pixels, so the lock is held only briefly.
QImage CEffectThread::preview() const {
  std::lock_guard lock(previewMutex_);
  return preview_;
}

void CEffectThread::setPipeline(const SPipelineCommand& command) {
  switch (command.pid) {
    case RenderAll: return answer(renderAll());
    case ShowEffect: return answer(showEffect(command.param.value));
    case SetBlend:
      // The one command that may end without a finished signal, so a client must not count on one
      // answer for each blend command.
      if (const std::optional<SAnswer> a = setBlend(command.param)) answer(*a);
      return;
  }
  answer({-1, QStringLiteral("pid is invalid or not be supported by setPipeline: %1!").arg(command.pid)});
}

// The picture is fetched before the lock is taken and stored before the signal goes out, so a slot
// that calls preview() on finished gets this picture or a later one, never an earlier one. Without
// an output image the preview becomes a null QImage.
void CEffectThread::answer(const SAnswer& answer) {
  // A failed run leaves whatever the output held, and that is what the answer carries.
  QImage picture = output_ && output_->getImageCount() > 0 ? output_->getQImage(0) : QImage();
  {
    std::lock_guard lock(previewMutex_);
    preview_ = std::move(picture);
  }
  emit finished(answer.code, answer.message, requestId());
}

CEffectThread::SAnswer CEffectThread::renderAll() {
  // The stage of the render reaches the client the way the engine's own messages do.
  onLogMessage(QString(), LML_Information, EPS_PROCESSING, QString());
  SAnswer answer;
  answer.code = executeObject("Rotate#0", &answer.message);
  return answer;
}

CEffectThread::SAnswer CEffectThread::showEffect(int effectId) {
  if (!effect_) return {-1, reportMissing(kEffect)};
  SAnswer answer;
  // A disabled effect shows nothing; the answer still comes.
  if (effect_->isEnabled()) {
    // Chosen again or not, the effect is rendered, and always at full strength.
    changeObject(effect_, [&](CAlgorithmGlobalEffect& effect) { effect.setIndex(effectId); });
    // This strength stays in the blend object: with the blend enabled, a following blend command
    // of 0 counts as unchanged and gets no answer, while one of 30 renders.
    change<CAlgorithmImageBlend>(kBlend, [](CAlgorithmImageBlend& blend) { blend.setValue(0); });
    effect_->execute(true);
    answer.code = effect_->getLastError(&answer.message);
  }
  return answer;
}

// Stores a new blend strength and renders only when someone needs the result; an empty return
// tells setPipeline to leave the preview alone and send nothing.
std::optional<CEffectThread::SAnswer> CEffectThread::setBlend(const SPipelineParam& param) {
  if (!blend_) return SAnswer{-1, reportMissing(kBlend)};
  const bool enabled = blend_->isEnabled();
  // With an enabled blend at 40, a command of 40 is unchanged and gets no answer, 60 is stored,
  // rendered and answered, and a quiet 60 is only stored. A command of -1 differs from 40, so it
  // renders again at 40.
  const bool unchanged = enabled && blend_->getValue() == param.value;
  const bool answers = !unchanged && !param.quiet;
  if (enabled) blend_->setEnabled(false);
  // -1 keeps the current strength; a disabled blend still stores the value for later.
  if (param.value != -1) blend_->setValue(param.value);
  SAnswer answer;
  if (enabled) {
    blend_->setEnabled(true);
    if (answers) {
      blend_->execute(true);
      answer.code = blend_->getLastError(&answer.message);
    }
  }
  // A disabled blend executes nothing, yet a command that is not quiet still gets its answer, with
  // the picture the output already holds.
  if (!answers) return std::nullopt;
  return answer;
}

// Once the pointers are cleared, effect and blend commands answer -1 and an answer carries an
// empty picture, until setEffectInfo looks the objects up again.
void CEffectThread::resetWorkerState() {
  effect_ = nullptr;
  blend_ = nullptr;
  output_ = nullptr;
  CObjectChanges::resetWorkerState();
}

}  // namespace Zal
