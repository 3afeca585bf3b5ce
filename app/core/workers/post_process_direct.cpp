// The operations the engine client calls on the post-processing worker directly, on the GUI thread.
#include "post_process_names.h"
#include "post_process_thread.h"

namespace Zal {

// Any of the three EPA_SMOOTHSHARP ids would do here, as they lead to the same engine object.
void CPostProcessThread::setOrgSize(int width, int height) {
  // The GUI thread blocks here until a running engine job has ended.
  std::lock_guard lock(workMutex());
  changeEntry<CAlgorithmSmoothAndSharp>(EPA_SMOOTHSHARP_AMOUNT, [&](auto& o) { o.setOrgSize(width, height); });
}

// Stores a whole set of adjustments without executing the graph, so the picture changes only with
// a later render. Blend, effect and automatic white balance are not part of the set.
void CPostProcessThread::applyParameterSet(const AlgorithmValues& v, const QVector<QPoint>& curve) {
  // One lock covers all the changes, so a job cannot start with half of the new set.
  std::lock_guard lock(workMutex());
  changeEntry<CAlgorithmNoise>(EPA_NOISE_STRENGTH, [&](auto& o) { o.setValue(v[EPA_NOISE_STRENGTH]); });
  changeEntry<CAlgorithmGlobalBrightness>(EPA_BRIGHTNESS, [&](auto& o) { o.setValue(v[EPA_BRIGHTNESS]); });
  changeEntry<CAlgorithmGlobalSaturation>(EPA_SATURATION, [&](auto& o) { o.setValue(v[EPA_SATURATION]); });
  changeEntry<CAlgorithmGlobalContrast>(EPA_CONTRAST, [&](auto& o) { o.setValue(v[EPA_CONTRAST]); });
  // Temperature and tint belong to one object and are set in one change. The pairs below work the
  // same way, and either id of a pair would find the object.
  changeEntry<CAlgorithmColor>(EPA_TEMP, [&](auto& o) {
    o.setTempValue(v[EPA_TEMP]);
    o.setTintValue(v[EPA_TINT]);
  });
  changeEntry<CAlgorithmExposure>(EPA_EXPOSURE, [&](auto& o) { o.setExposureValue(v[EPA_EXPOSURE]); });
  // Highlights go to the light value and shadows to the dark value.
  changeEntry<CAlgorithmLightDark>(EPA_HIGHLIGHTS, [&](auto& o) {
    o.setLightValue(v[EPA_HIGHLIGHTS]);
    o.setDarkValue(v[EPA_SHADOWS]);
  });
  changeEntry<CAlgorithmAberration>(EPA_ABERRATION_RED, [&](auto& o) {
    o.setRedValue(v[EPA_ABERRATION_RED]);
    o.setBlueValue(v[EPA_ABERRATION_BLUE]);
  });
  changeEntry<CAlgorithmLensCorrection>(EPA_LENS_AMOUNT, [&](auto& o) {
    o.setAmountValue(v[EPA_LENS_AMOUNT]);
    o.setMidpointValue(v[EPA_LENS_MIDPOINT]);
  });
  changeEntry<CAlgorithmWhiteBlackPoint>(EPA_WHITE_POINT, [&](auto& o) {
    o.setWhiteValue(v[EPA_WHITE_POINT]);
    o.setBlackValue(v[EPA_BLACK_POINT]);
  });
  changeEntry<CAlgorithmCurve>(EPA_CURVE, [&](auto& o) { o.setCurveValue(QPolygon(curve)); });
  changeEntry<CAlgorithmSmoothAndSharp>(EPA_SMOOTHSHARP_AMOUNT, [&](auto& o) {
    o.setRadiusValue(double(v[EPA_SMOOTHSHARP_RADIUS]));
    o.setAmountValue(v[EPA_SMOOTHSHARP_AMOUNT]);
    o.setThresholdValue(v[EPA_SMOOTHSHARP_THRESHOLD]);
  });
}

}  // namespace Zal
