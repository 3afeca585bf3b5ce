#include "pixel/core/auto_levels.h"

#include "pixel/core/row_cursor.h"
#include "pixel/core/row_strips.h"
#include "pt/curve_builders.h"

#include <mutex>

namespace faldrex {

namespace {

// Reads the statistics image at the cursor's full-picture position, as raw bytes 0..255.
struct RawRowCursor : RowReader<3> {
  template <class Args>
  void beginRow(Args& args, const PixelCursor& cursor) {
    const IplImage* image = pxSlot<0>(args);
    rowPtr = reinterpret_cast<const std::uint8_t*>(image->imageData) + std::ptrdiff_t(image->widthStep) * cursor.y;
  }
  template <class Args>
  void eval(PixelQ15& out, Args&, const PixelCursor& cursor) const {
    bytesToPixel3Raw(out, rowPtr + 3 * cursor.x);
  }
};

struct HistogramNode : RawRowCursor {
  template <class Args>
  void eval(Args& args, const PixelCursor& cursor) const {
    PixelQ15 p;
    RawRowCursor::eval(p, args, cursor);
    pxHistogramAdd(p, pxSlot<1>(args));
  }
};

}  // namespace

// Strips of rows are counted on all cores, each into a histogram of its own that is then added to
// the record's: the counts do not depend on the order of the additions.
int runPipeline_levelsHistogram(LevelsHistogramArgs& args) {
  const IplImage* image = pxSlot<0>(args);
  std::mutex adding;
  forRowStrips(image->height, image->width, [&](int first, int end) {
    LevelsHistogramArgs strip = makeNodeArgs_levelsHistogram(image, LevelsHistogram{});
    PixelCursor cursor{};
    cursor.width = image->width;
    cursor.height = image->height;
    HistogramNode node;
    node.begin(strip, cursor);
    for (cursor.row = cursor.y = first; cursor.y < end; cursor.row = ++cursor.y) {
      node.beginRow(strip, cursor);
      for (cursor.col = cursor.x = 0; cursor.x < image->width; cursor.col = ++cursor.x) node.eval(strip, cursor);
    }
    const LevelsHistogram& counted = pxSlot<1>(strip);
    LevelsHistogram& total = pxSlot<1>(args);
    const std::lock_guard lock(adding);
    for (std::size_t c = 0; c < 3; ++c)
      for (std::size_t i = 0; i < 256; ++i) total.bins[c][i] += counted.bins[c][i];
    total.count += counted.count;
  });
  return 0;
}

void pxAutoLevels(const IplImage* src, const EffectRegion* region, float lowClip, float highClip,
                  AutoLevelsResult* out, float* range) {
  LevelsHistogram empty;
  pxLevelsHistogramInit(empty);
  LevelsHistogramArgs args = makeNodeArgs_levelsHistogram(region ? region->fullImage : src, empty);
  runPipeline_levelsHistogram(args);
  const LevelsHistogram& histogram = pxSlot<1>(args);

  *range = 0;
  float lo = lowClip, hi = highClip, black = 0, white = 0;
  while (double(*range) < 0.05) {
    // A search with both fractions at 0 that still falls short would repeat for ever.
    const bool lastSearch = lo == 0 && hi == 0;
    findAutoLevels(histogram, lo, hi, &black, &white);
    *range = white - black;
    lo = lo - 0.02f;
    if (lo < 0) lo = 0;
    hi = hi - 0.02f;
    if (hi < 0) hi = 0;
    if (lastSearch && double(*range) < 0.05) {
      *out = {1024, 0};
      *range = 1.0f;
      return;
    }
  }
  out->scale = int(1024.0 / *range);
  out->offset = -int(black * 32768.0);
}

}  // namespace faldrex
