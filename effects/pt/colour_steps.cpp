/*
 * Sepia toning works directly on bytes: sepiaPixels walks the rows and hands three bytes of each
 * pixel to sepiaTone, which overwrites them. The technicolor presets only pass fixed coefficients
 * to ptTechnicolor, and the curve step filters by image format before editing in place.
 */
#include "pt/colour_steps.h"

#include "pixel/pipelines/curve_map.h"
#include "pixel/pipelines/kernel_setup.h"
#include "pixel/presets/tone_presets.h"

namespace faldrex {

namespace {

// One new colour byte from the three old ones, capped at 255 and truncated.
std::uint8_t sepiaByte(const float (&w)[3], int a, int b, int c) {
  const double v = double(w[0]) * a + double(w[1]) * b + double(w[2]) * c;
  // White reaches 255 * 1.351 = 344.5 in the first row, hence the cap; with positive weights no
  // lower bound is needed.
  return std::uint8_t(v > 255.0 ? 255.0 : v);
}

}  // namespace

void sepiaTone(std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
  static constexpr float kRows[3][3] = {{0.393f, 0.769f, 0.189f}, {0.349f, 0.686f, 0.168f}, {0.272f, 0.534f, 0.131f}};
  // Copied first because the references are overwritten while later rows still need the old
  // values.
  const int r0 = r, g0 = g, b0 = b;
  r = sepiaByte(kRows[0], r0, g0, b0);
  g = sepiaByte(kRows[1], r0, g0, b0);
  b = sepiaByte(kRows[2], r0, g0, b0);
}

int sepiaPixels(std::uint8_t* data, int rowExtra, int width, int height, int bytesPerPixel, int offset) {
  if (!data || offset < 0 || offset + 3 > bytesPerPixel) return 0;
  // Computed in pointer width; 5 pixels of 4 bytes plus 4 extra give a 24-byte step.
  const std::ptrdiff_t rowBytes = std::ptrdiff_t(bytesPerPixel) * width + rowExtra;
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) {
      std::uint8_t* px = data + rowBytes * r + std::ptrdiff_t(bytesPerPixel) * c + offset;
      sepiaTone(px[0], px[1], px[2]);
    }
  return 0;
}

void technicolorPreset1(ColorMap* map) { ptTechnicolor(map, 0.992f, 0.137f, 0.314f, 0.204f, 0.98f, 0.725f); }
void technicolorPreset2(ColorMap* map) { ptTechnicolor(map, 0.984f, 0.302f, 0.442f, 0.569f, 0.835f, 0.882f); }
void technicolorPreset3(ColorMap* map) { ptTechnicolor(map, 1.0f, 0.835f, 0.835f, 0.0f, 0.588f, 1.0f); }

void makeDuotoneMatrix(ColorMap*, float, float, float, float, float, float) {}

void applyColorEffectCurve(IplImage* image) {
  if (pxIsImage8(image, 3)) pxApplyCurvePresetInPlace(image, makeCurves_ColorEffect);
}

}  // namespace faldrex
