/*
 * Gathers channel histograms with a light estimate from an image, and paints such a record as
 * overlapping coloured areas. Counting walks the pixels once, filling the record's bins and a
 * narrower temporary set whose sixth-power means become temperature and tint. Drawing only reads
 * the bins: it smooths them, chooses a vertical scale, turns each bin into three heights and
 * paints the canvas in three passes that must keep their order.
 */
#include "pt/histography.h"

#include "pt/temperature.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace faldrex {

namespace {

// Only pixels whose channels all lie below this level enter the temperature estimate.
constexpr int kEstimateBins = 250;

// Kept apart from the record because one bright channel bars the whole pixel from the estimate.
// Each admitted pixel adds one to every channel's bins, so `admitted` is the total of each of the
// three.
struct EstimateSet {
  std::array<std::array<std::int64_t, kEstimateBins>, 3> bins{};  // blue, green, red
  std::int64_t admitted = 0;
};

template <class Sample, int Shift>
void countPixels(Histography& record, EstimateSet& estimate, const IplImage* image) {
  for (int row = 0; row < image->height; ++row) {
    const auto* px = reinterpret_cast<const Sample*>(image->imageData + std::ptrdiff_t(row) * image->widthStep);
    for (int col = 0; col < image->width; ++col, px += 3) {
      // The shift brings samples to 0..255: a 16-bit 63999 lands in bin 249 and may still enter
      // the estimate, while 64000 lands in bin 250 and may not.
      const int b = px[0] >> Shift, g = px[1] >> Shift, r = px[2] >> Shift;
      ++record.blue[b];
      ++record.green[g];
      ++record.red[r];
      if (b < kEstimateBins && g < kEstimateBins && r < kEstimateBins) {
        ++estimate.bins[0][b];
        ++estimate.bins[1][g];
        ++estimate.bins[2][r];
        ++estimate.admitted;
      }
    }
  }
}

// The sixth-power mean weighs the bright end of a channel heavily; only the ratios matter.
double sixthPowerMean(const std::array<std::int64_t, kEstimateBins>& bins, std::int64_t admitted) {
  double sum = 0;
  for (int i = 0; i < kEstimateBins; ++i) {
    // Computed in double because the sixth power of 249 is far beyond 32 bits. With half the
    // pixels at 100 and half at 200 the mean comes out near 179, not 150.
    const double i3 = double(i) * i * i;
    sum += i3 * i3 * double(bins[i]);
  }
  return std::pow(sum / double(admitted), 1.0 / 6);
}

}  // namespace

void countHistography(Histography& record, const IplImage* image) {
  if (!image || !image->imageData || image->nChannels != 3) return;
  EstimateSet estimate;
  if (image->depth == IPL_DEPTH_8U)
    countPixels<std::uint8_t, 0>(record, estimate, image);
  else if (image->depth == IPL_DEPTH_16U)
    countPixels<std::uint16_t, 8>(record, estimate, image);
  else
    return;
  record.pixelCount = image->width * image->height;
  // Without this exit the means would divide by zero, for example on an all-white image.
  if (estimate.admitted == 0) {
    record.temperature = kNeutralTemperature;
    record.tint = kNeutralTint;
    return;
  }
  // The bins are stored blue first but the estimate takes red first, hence the indices 2, 1, 0.
  rgbToTempTint(sixthPowerMean(estimate.bins[2], estimate.admitted), sixthPowerMean(estimate.bins[1], estimate.admitted),
                sixthPowerMean(estimate.bins[0], estimate.admitted), &record.temperature, &record.tint);
}

namespace {

using Curve = std::array<std::int64_t, 256>;

// Channel curves in the order blue, green, red.
using Curves = std::array<Curve, 3>;

// exp(-j^2 / 9) for j = -4..4, normalised to sum 1.
std::array<double, 9> smoothingWeights() {
  std::array<double, 9> w;
  double sum = 0;
  for (int j = -4; j <= 4; ++j) sum += w[j + 4] = std::exp(-double(j * j) / 9);
  for (double& v : w) v /= sum;
  return w;
}

// The vertical scale: the peak of the smoothed curves away from the outer bins, at least the
// sixth-power norm of all values, plus headroom, lowered when the curves would fill more than half
// of the box.
std::int64_t scaleTop(const Curves& smoothed, const Curves& mixed) {
  // Smoothing reaches four bins to each side, so bins 9 to 246 draw on 5 to 250 only, and a spike
  // in the outermost five bins cannot raise this peak.
  std::int64_t top = 0;
  for (const Curve& s : smoothed)
    for (int b = 9; b <= 246; ++b) top = std::max(top, s[b]);
  double power = 0;
  for (const Curve& v : mixed)
    for (std::int64_t value : v) power += std::pow(double(value), 6);
  const auto floor = std::int64_t(std::pow(power, 1.0 / 6) / 768);
  // The 3 also keeps the divisor above zero when all bins are empty.
  top = std::max(top, floor) + 3;
  std::int64_t area = 0;
  for (const Curve& v : mixed)
    for (std::int64_t value : v) area += value < top ? top - value : 0;
  const double fill = double(area) / (768.0 * double(top));
  // Here `fill` is the empty share of the box. At 0.25 the factor is 1.5, so a top of 1000 becomes
  // 1500 and the curves shrink.
  if (fill < 0.5) top = std::int64_t(double(top) * 2 * (1 - fill));
  return top;
}

struct Colour {
  std::uint8_t r, g, b;
};

void paint(std::uint8_t* px, Colour c) {
  px[0] = c.b;
  px[1] = c.g;
  px[2] = c.r;
}

// A soft shadow of five pixels above a level line, over whatever the pixel holds.
void shade(std::uint8_t* px, std::int64_t d) {
  // Callers pass at least 1. The factor rises from 49/67 next to the line to 65/67 at distance 5,
  // so the shadow fades out.
  if (d > 5) return;
  const int factor = int((10 - d) * d + 40);
  for (int c = 0; c < 3; ++c) px[c] = std::uint8_t(px[c] * factor / 67);
}

struct Column {
  std::int64_t blue, green, red;
  std::int64_t level1, level2, level3;  // the three heights, highest first
};

template <class PaintPass>
void paintPass(IplImage* canvas, const std::array<Column, 256>& columns, PaintPass pass) {
  for (int y = 0; y < canvas->height; ++y) {
    auto* row = reinterpret_cast<std::uint8_t*>(canvas->imageData) + std::ptrdiff_t(y) * canvas->widthStep;
    const std::int64_t h = canvas->height - 1 - y;
    // Stretches the 256 bins over the width, first column to bin 0 and last to bin 255; the width
    // must be at least 2.
    for (int x = 0; x < canvas->width; ++x)
      pass(row + 3 * x, columns[std::int64_t(x) * 255 / (canvas->width - 1)], h);
  }
}

}  // namespace

void drawHistography(const Histography& record, IplImage* canvas) {
  if (!canvas || !canvas->imageData || canvas->depth != IPL_DEPTH_8U || canvas->nChannels != 3 || canvas->width < 2)
    return;
  const std::int32_t* bins[3] = {record.blue, record.green, record.red};
  const std::array<double, 9> w = smoothingWeights();
  Curves smoothed, mixed;
  for (int c = 0; c < 3; ++c)
    for (int b = 0; b < 256; ++b) {
      double s = 0;
      // Beyond either end the edge bin is repeated, so bin 0 reads itself five times.
      for (int k = 0; k < 9; ++k) s += w[k] * bins[c][std::clamp(b - 4 + k, 0, 255)];
      smoothed[c][b] = std::int64_t(s);
      mixed[c][b] = (7 * smoothed[c][b] + 3 * std::int64_t(bins[c][b])) / 10;
    }
  const std::int64_t top = scaleTop(smoothed, mixed);
  std::array<Column, 256> columns;
  for (int b = 0; b < 256; ++b) {
    std::int64_t h[3];
    for (int c = 0; c < 3; ++c) h[c] = std::int64_t(canvas->height - 1) * mixed[c][b] / top;
    std::array<std::int64_t, 3> sorted{h[0], h[1], h[2]};
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    columns[b] = {h[0], h[1], h[2], sorted[0], sorted[1], sorted[2]};
  }
  // This pass paints areas with several channels in a single colour too; the next two passes paint
  // over them, which is why their order matters.
  paintPass(canvas, columns, [](std::uint8_t* px, const Column& c, std::int64_t h) {
    if (h <= c.blue)
      paint(px, {43, 91, 179});
    else if (h <= c.green)
      paint(px, {72, 180, 72});
    else if (h <= c.red)
      paint(px, {205, 39, 39});
    else
      shade(px, h - c.level1);
  });
  paintPass(canvas, columns, [](std::uint8_t* px, const Column& c, std::int64_t h) {
    if (h <= c.blue && h <= c.green)
      paint(px, {48, 228, 228});
    else if (h <= c.green && h <= c.red)
      paint(px, {215, 204, 54});
    else if (h <= c.red && h <= c.blue)
      paint(px, {214, 5, 180});
    else
      shade(px, h - c.level2);
  });
  paintPass(canvas, columns, [](std::uint8_t* px, const Column& c, std::int64_t h) {
    if (h <= c.level3)
      paint(px, {149, 149, 149});
    else
      shade(px, h - c.level3);
  });
}

}  // namespace faldrex
