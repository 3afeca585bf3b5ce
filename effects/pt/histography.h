#pragma once
// Image statistics handle: the three channel histograms of an image and the estimated colour
// temperature and tint of its light.
#include <opencv2/core/core_c.h>

#include <cstdint>

// The record behind the opaque handle of the C interface; fields in this order.
struct Histography {
  std::int32_t pixelCount;  // 0 when the image was not counted
  std::int32_t blue[256];
  std::int32_t green[256];
  std::int32_t red[256];
  double temperature;  // 0 when not counted
  double tint;
};

namespace faldrex {

// Counts an 8- or 16-bit three-channel BGR image (16-bit samples by their high byte) and estimates
// the light from the sixth-power means of the pixels whose channels all lie below 250. Any other
// image leaves the record zero-filled.
void countHistography(Histography& record, const IplImage* image);

// Paints the three histograms over the canvas: grey where all overlap, cyan, yellow and magenta
// where two do, blue, green or red where one stands alone, with soft shadows above the level lines.
// Canvases that are not 8-bit three-channel or narrower than two pixels are left alone.
void drawHistography(const Histography& record, IplImage* canvas);

}  // namespace faldrex
