// The colour adjustments: each adds its step to the pending edit of its input.
#include "edit/adjustment_steps.h"
#include "objects/adjustment_objects.h"
#include "objects/edit_job.h"
#include "objects/value_adjustments.h"

namespace Zal::detail {

// Each process here has the same shape: build a step from the parameters and give it to
// addMapStep, which hands the input on when the step is empty.
Status BrightnessObject::process(Job& job) { return addMapStep(job, brightnessStep(params().value)); }

Status ContrastObject::process(Job& job) { return addMapStep(job, contrastStep(params().value)); }

Status SaturationObject::process(Job& job) { return addMapStep(job, saturationStep(params().value)); }

Status ExposureObject::process(Job& job) { return addMapStep(job, exposureStep(params().exposure)); }

Status LightDarkObject::process(Job& job) {
  // Both values are read from one copy of the struct, so they come from the same params() call.
  const LightDarkParams p = params();
  return addMapStep(job, lightDarkStep(p.light, p.dark));
}

Status WhiteBlackPointObject::process(Job& job) {
  const WhiteBlackPointParams p = params();
  return addMapStep(job, whiteBlackPointStep(p.white, p.black));
}

Status CurveObject::process(Job& job) { return addMapStep(job, curveStep(params().points)); }

Status ColorObject::process(Job& job) {
  const ColorParams p = params();
  return addMapStep(job, colorStep(p.temperature, p.tint));
}

Status AberrationObject::process(Job& job) {
  const AberrationParams p = params();
  // The true marks the step as positional, a flag that addMapStep passes on to the edit with the
  // step; the colour steps above leave it false.
  return addMapStep(job, aberrationStep(p.red, p.blue), true);
}

Status LensCorrectionObject::process(Job& job) {
  const LensCorrectionParams p = params();
  return addMapStep(job, lensStep(p.amount, p.midpoint), true);
}

}  // namespace Zal::detail
