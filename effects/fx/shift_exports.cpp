// The exported tilt-shift entry points: thin shims over the library's C++ code, none of which lets
// an exception through.
#include "faldrex/tilt_shift.h"
#include "fx/aperture_shift.h"
#include "fx/shift_render.h"
#include "pt/export_guard.h"
#include "pt/image_checks.h"

using namespace faldrex;

namespace {

// Runs a render when the state is live and dst fits it.
template <class Body>
void onShift(TiltShiftState* state, IplImage* dst, const EffectRegion* region, Body body) {
  // The null test has to come first, since the fit test dereferences the state. On a misfit the
  // render is skipped, and the void entry points report nothing.
  guarded([&] {
    if (state && shiftDestinationFits(*state, dst, region)) body(*state, *dst);
  });
}

template <class Body>
int onAperture(ApertureShiftState* state, IplImage* dst, Body body) {
  // The result is -1 for a null state, an unfitting dst or an exception, and 0 once the render has
  // run.
  return guarded(-1, [&] {
    if (!state || !apertureDestinationFits(*state, dst)) return -1;
    body(*state, *dst);
    return 0;
  });
}

}  // namespace

extern "C" {

// The caller owns the returned state and gives it back through doShiftEnd. The state holds its own
// converted copy of the picture; null means src was unsuitable or the preparation failed.
TiltShiftState* doShiftStart(IplImage* src) {
  return guarded<TiltShiftState*>(
      nullptr, [&] { return isImage(src, IPL_DEPTH_8U, 3) ? startTiltShift(*src).release() : nullptr; });
}

// The centre and radii are in pixels of the state's picture, even when a region is given. With
// preserve 0 and no region, the blur is composed inside level 0, so a later render from the same
// state starts from the blurred picture.
void AppplyShiftRound(TiltShiftState* state, IplImage* dst, float strength, int cx, int cy, int innerRadius,
                      int outerRadius, EffectRegion* region, int preserve) {
  onShift(state, dst, region, [&](TiltShiftState& s, IplImage& d) {
    renderShiftRound(s, d, strength, cx, cy, innerRadius, outerRadius, region, preserve != 0);
  });
}

// The end points and distances are in the state's pixels too, and preserve works as in
// AppplyShiftRound.
void AppplyShiftLine(TiltShiftState* state, IplImage* dst, float strength, int x1, int y1, int x2, int y2,
                     int innerDistance, int outerDistance, EffectRegion* region, int preserve) {
  onShift(state, dst, region, [&](TiltShiftState& s, IplImage& d) {
    renderShiftLine(s, d, strength, x1, y1, x2, y2, innerDistance, outerDistance, region, preserve != 0);
  });
}

// Has no preserve flag because it composes in an image of its own, which leaves the state's levels
// unchanged.
void AppplyShiftBlur(TiltShiftState* state, IplImage* dst, float strength, EffectRegion* region) {
  onShift(state, dst, region, [&](TiltShiftState& s, IplImage& d) { renderShiftBlur(s, d, strength, region); });
}

void doShiftEnd(TiltShiftState* state) { delete state; }

ApertureShiftState* doShiftApStart(IplImage* src, IplImage* aperture, float strength) {
  return guarded<ApertureShiftState*>(nullptr, [&]() -> ApertureShiftState* {
    if (!isImage(src, IPL_DEPTH_8U, 3) || !isImage(aperture, IPL_DEPTH_8U, 3)) return nullptr;
    return startApertureShift(*src, *aperture, strength).release();
  });
}

// The region is accepted but ignored, here and in the two aperture calls below.
int ApplyShiftApRound(ApertureShiftState* state, IplImage* dst, int cx, int cy, int innerRadius, int outerRadius,
                      EffectRegion*) {
  return onAperture(state, dst, [&](const ApertureShiftState& s, IplImage& d) {
    renderApertureRound(s, d, cx, cy, innerRadius, outerRadius);
  });
}

int ApplyShiftApLine(ApertureShiftState* state, IplImage* dst, int x1, int y1, int x2, int y2, int innerDistance,
                     int outerDistance, EffectRegion*) {
  return onAperture(state, dst, [&](const ApertureShiftState& s, IplImage& d) {
    renderApertureLine(s, d, x1, y1, x2, y2, innerDistance, outerDistance);
  });
}

// The strength was fixed in doShiftApStart, so the one passed here has no effect. The status from
// onAperture is dropped.
void ApplyShiftApBlur(ApertureShiftState* state, IplImage* dst, float, EffectRegion*) {
  onAperture(state, dst, [](const ApertureShiftState& s, IplImage& d) { renderApertureBlur(s, d); });
}

// The release object is called directly, so null is filtered out first.
void doShiftApEnd(ApertureShiftState* state) {
  if (state) ApertureStateRelease()(state);
}

}  // extern "C"
