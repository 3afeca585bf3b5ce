// The exported C entry points: thin shims over the library's C++ code, none of which lets an
// exception through.
#include "faldrex/faldrex.h"
#include "pt/color_map.h"
#include "pt/curve_builders.h"
#include "pt/export_guard.h"
#include "pt/histography.h"
#include "pt/map_renderer.h"
#include "pt/rotate_clone.h"
#include "pt/setters.h"
#include "pt/smooth_filter.h"
#include "pt/temperature.h"
#include "pt/transform.h"

using namespace faldrex;

namespace {

// Runs a setter on a live map; a null map is ignored.
template <class Handle, class Body>
void onHandle(Handle* handle, Body body) {
  // The null test runs inside the guard together with the body. A null handle and a throwing body
  // both simply return, so the caller gets no sign of either, and nothing here rolls back what the
  // body changed before it threw.
  guarded([&] {
    if (handle) body(*handle);
  });
}

}  // namespace

extern "C" {

ColorMap* ptNewColorMap(void) {
  // The result type is spelled out because nullptr alone would make it std::nullptr_t, to which
  // the returned map pointer does not convert.
  return guarded<ColorMap*>(nullptr, [] { return newColorMap(nullptr); });
}

// A null histography is passed on as it is, which makes the same call as ptNewColorMap.
ColorMap* ptNewColorMapWithHistography(const Histography* histography) {
  return guarded<ColorMap*>(nullptr, [&] { return newColorMap(histography); });
}

ColorMap* ptCloneColorMap(const ColorMap* map) {
  // A null map and a failed clone both come back as null, so the caller cannot tell them apart.
  return guarded<ColorMap*>(nullptr, [&] { return map ? cloneColorMap(*map) : nullptr; });
}

void ptDeleteColorMap(void* handle) { freeHandle(handle); }
// The alias attribute gives one function two more names. Its target must be defined in this same
// file and be named by its linker symbol, which C linkage keeps free of C++ mangling. A change to
// ptDeleteColorMap therefore changes how all three kinds of handle are freed.
void ptDeleteHistography(void* handle) __attribute__((alias("ptDeleteColorMap")));
void ptDeleteTransform(void* handle) __attribute__((alias("ptDeleteColorMap")));

void ptApplyCurveSP(ColorMap* map, const int* curve) {
  onHandle(map, [&](ColorMap& m) {
    // Without a curve the map keeps its state, since composeCurve is not called.
    if (curve) composeCurve(curve, m);
  });
}

void ptBrightnessSP(ColorMap* map, int amount) {
  onHandle(map, [&](ColorMap& m) { brightness(m, amount); });
}

void ptExposureSP(ColorMap* map, int amount) {
  onHandle(map, [&](ColorMap& m) { exposure(m, amount); });
}

void ptLightDarkSP(ColorMap* map, int light, int dark) {
  onHandle(map, [&](ColorMap& m) { lightDark(m, light, dark); });
}

void ptContrastSP(ColorMap* map, int amount) {
  onHandle(map, [&](ColorMap& m) { contrast(m, amount); });
}

void ptWhiteBlackPoint(ColorMap* map, int white, int black) {
  onHandle(map, [&](ColorMap& m) { whiteBlackPoint(m, white, black); });
}

void ptRealExposure(ColorMap* map, int ev100) {
  onHandle(map, [&](ColorMap& m) { realExposure(m, ev100); });
}

void ptWhiteBalanceSP(ColorMap* map, double temperature, double tint) {
  onHandle(map, [&](ColorMap& m) { whiteBalance(m, temperature, tint); });
}

void ptAdjustColorGlobalSP(ColorMap* map, int hue, int saturation) {
  onHandle(map, [&](ColorMap& m) { adjustColorGlobal(m, hue, saturation); });
}

void ptAdjustColor(ColorMap* map, const int* hue, const int* saturation, const int* lightness) {
  onHandle(map, [&](ColorMap& m) { adjustColor(m, hue, saturation, lightness); });
}

void ptBlend(ColorMap* map, int amount) {
  onHandle(map, [&](ColorMap& m) { blend(m, amount); });
}

void ptTechnicolor(ColorMap* map, float c0, float c1, float c2, float c3, float c4, float c5) {
  onHandle(map, [&](ColorMap& m) { technicolor(m, {c0, c1, c2, c3, c4, c5}); });
}

void ptLensCorrection(ColorMap* map, int amount, int size) {
  onHandle(map, [&](ColorMap& m) { lensCorrection(m, amount, size); });
}

void ptAberration(ColorMap* map, int red, int blue) {
  onHandle(map, [&](ColorMap& m) { aberration(m, red, blue); });
}

void ptFillLightSP(ColorMap*, int) {}

Transform* ptNewTransform(int x, int y, int width, int height) {
  return guarded<Transform*>(nullptr, [&] { return newTransform(x, y, width, height); });
}

void ptTransformShift(Transform* t, float dx, float dy) {
  onHandle(t, [&](Transform& tr) { transformShift(tr, dx, dy); });
}

void ptTransformRotate(Transform* t, float angle) {
  onHandle(t, [&](Transform& tr) { transformRotate(tr, angle); });
}

void ptTransformScale(Transform* t, float sx, float sy) {
  onHandle(t, [&](Transform& tr) { transformScale(tr, sx, sy); });
}

void ptTempToBalance(double temperature, double tint, int* r, int* g, int* b) {
  guarded([&] {
    // All three outputs must be given: with one of them null, none is written.
    if (r && g && b) tempToBalance(temperature, tint, r, g, b);
  });
}

namespace {
void toTemp(double r, double g, double b, double* temperature, double* tint) {
  guarded([&] {
    if (temperature && tint) rgbToTempTint(r, g, b, temperature, tint);
  });
}
}  // namespace

void ptBalanceToTemp(int r, int g, int b, double* temperature, double* tint) {
  // Each balance value is taken from 200, so a balance of 0, 0, 0 becomes the even colour 200,
  // 200, 200, and one of 20, 0, -10 becomes 180, 200, 210.
  toTemp(200.0 - r, 200.0 - g, 200.0 - b, temperature, tint);
}

void ptColorToTemp(int r, int g, int b, double* temperature, double* tint) { toTemp(r, g, b, temperature, tint); }

void ptPickTemp(IplImage* image, int x, int y, int radius, double* temperature, double* tint) {
  guarded([&] {
    if (temperature && tint) pickTemp(image, x, y, radius, temperature, tint);
  });
}

Histography* ptCreateHistography(IplImage* image) {
  return guarded<Histography*>(nullptr, [&] {
    auto* record = static_cast<Histography*>(allocateHandle(sizeof(Histography)));
    // Counting only adds to the bins, so the record has to start zero-filled. An image that is
    // rejected still gives a non-null handle, whose pixelCount stays 0.
    countHistography(*record, image);
    return record;
  });
}

void ptDrawHistography(const Histography* histography, IplImage* canvas) {
  guarded([&] {
    if (histography) drawHistography(*histography, canvas);
  });
}

void ptGetTemp(const Histography* histography, double* temperature, double* tint) {
  guarded([&] {
    // The values were stored when the image was counted and nothing is computed here: an uncounted
    // image gives 0 and 0, one without a pixel fit for the estimate gives the neutral pair.
    if (!histography || !temperature || !tint) return;
    *temperature = histography->temperature;
    *tint = histography->tint;
  });
}

bool ptApplyMap(IplImage* source, IplImage* secondSource, IplImage* destination, ColorMap* map, Transform* transform,
                PtProgress* progress) {
  // The test of the map comes first because the call dereferences it. False also stands for
  // rejected images, an exception or a render stopped through the progress report; rows finished
  // before such a stop remain in the destination.
  return guarded(false, [&] { return map && applyMap(source, secondSource, destination, *map, transform, progress); });
}

bool ptSmoothFilterSP(IplImage* source, IplImage* destination, double radius, int amount, int threshold,
                      PtProgress* progress) {
  return guarded(false, [&] { return smoothFilter(source, destination, radius, amount, threshold, progress); });
}

IplImage* ptRotateClone(IplImage* source, int orientation, int mirror) {
  return guarded<IplImage*>(nullptr, [&] { return rotateClone(source, orientation, mirror); });
}

void ptDrawCurve(int count, const double* x, const double* y, int* out) {
  guarded([&] { drawCurve(count, x, y, out); });
}

}
