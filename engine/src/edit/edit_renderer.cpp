#include "edit/edit_renderer.h"

#include "edit/faldrex_handles.h"
#include "edit/pending_edit.h"

#include "handed_over_strips.h"

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <functional>

namespace Zal::detail {

namespace {

// Rows per strip of a parallel render: small enough to share the work, large enough that the
// per-strip set-up does not count.
constexpr int kRowsPerStrip = 32;

ColorMapHandle composeMap(const PendingEdit& edit) {
  ColorMapHandle map(ptNewColorMap());
  for (const MapStep& step : edit.steps) step(map.get());
  return map;
}

cv::Rect integralRegion(const PendingEdit& edit) {
  const cv::Rect2d& r = edit.region;
  return {int(std::lround(r.x)), int(std::lround(r.y)), int(std::lround(r.width)), int(std::lround(r.height))};
}

// Whether every output pixel is one source pixel read directly: no scaling, a region on whole
// pixels, nothing centred on a frame other than the region.
bool readsDirectly(const PendingEdit& edit) {
  const cv::Rect whole = integralRegion(edit);
  return !edit.positional && cv::Rect2d(whole) == edit.region && whole.size() == edit.size;
}

// The transform from the pixels of one strip (rows from `firstRow` of the unturned output) to the
// frame the positional steps are centred on; the source sits in that frame at minus its origin.
TransformHandle stripTransform(const PendingEdit& edit, int firstRow) {
  const cv::Point origin(int(std::lround(edit.frame.x)), int(std::lround(edit.frame.y)));
  TransformHandle t(ptNewTransform(-origin.x, -origin.y, std::max(1, int(std::lround(edit.frame.width))),
                                   std::max(1, int(std::lround(edit.frame.height)))));
  // Output pixel p shows source point region.tl + (p + 0.5) * scale - 0.5.
  const double sx = edit.region.width / edit.size.width, sy = edit.region.height / edit.size.height;
  const double bx = edit.region.x - origin.x + 0.5 * sx - 0.5, by = edit.region.y - origin.y + 0.5 * sy - 0.5;
  // Each step acts on the output coordinates before the steps already in the transform.
  ptTransformShift(t.get(), float(-bx), float(-by));
  ptTransformScale(t.get(), float(1.0 / sx), float(1.0 / sy));
  ptTransformShift(t.get(), 0.0f, float(-firstRow));
  return t;
}

// Turns `strip`, rows from `firstRow` of an unturned picture `height` rows high, counter-clockwise
// and puts it where those rows land in the turned picture `out`. The library turns clockwise.
void placeTurned(const cv::Mat& strip, int firstRow, int height, int turns, cv::Mat& out) {
  IplImage header = cvIplImage(strip);
  const IplImageHandle turnedStrip(ptRotateClone(&header, (4 - turns) % 4, 0));
  const cv::Mat piece = cv::cvarrToMat(turnedStrip.get());
  const int rows = strip.rows;
  const cv::Rect place = turns == 1   ? cv::Rect(firstRow, 0, rows, piece.rows)
                         : turns == 2 ? cv::Rect(0, height - firstRow - rows, piece.cols, rows)
                                      : cv::Rect(height - firstRow - rows, 0, rows, piece.rows);
  piece.copyTo(out(place));
}

// Runs `body` over strips of `rows` rows on the shared worker threads. Not cv::parallel_for_: it
// runs a loop serially while another thread's loop is under way, and the two post-processing
// workers render at the same time, so the large picture would often be drawn on one thread.
void forStrips(int rows, const std::function<void(const cv::Range&)>& body) { parallelStrips(rows, kRowsPerStrip, body); }

// Draws the map into `out` (the turned result) strip by strip: each strip of the unturned picture
// is read directly or resampled through a transform, and turned into place when the edit turns.
// Turning strips while they are in the cache costs far less than a transform that walks the
// source across its rows.
void drawMap(const cv::Mat& source, const PendingEdit& edit, ColorMap* map, cv::Mat& out) {
  const bool direct = readsDirectly(edit);
  const cv::Rect region = integralRegion(edit);
  forStrips(edit.size.height, [&](const cv::Range& rows) {
    cv::Mat strip = edit.turns ? cv::Mat(rows.size(), edit.size.width, CV_8UC3) : out.rowRange(rows.start, rows.end);
    IplImage destination = cvIplImage(strip);
    if (direct) {
      IplImage part = cvIplImage(source(cv::Rect(region.x, region.y + rows.start, region.width, rows.size())));
      ptApplyMap(&part, nullptr, &destination, map, nullptr, nullptr);
    } else {
      IplImage whole = cvIplImage(source);
      const TransformHandle transform = stripTransform(edit, rows.start);
      ptApplyMap(&whole, nullptr, &destination, map, transform.get(), nullptr);
    }
    if (edit.turns) placeTurned(strip, rows.start, edit.size.height, edit.turns, out);
  });
}

// A counter-clockwise quarter-turned copy, turned strip by strip in parallel.
cv::Mat turned(const cv::Mat& image, int turns, BufferPool* pool) {
  const cv::Size size = turns % 2 ? cv::Size(image.rows, image.cols) : image.size();
  cv::Mat out = pool ? pool->take(size, image.type()) : cv::Mat(size, image.type());
  forStrips(image.rows, [&](const cv::Range& rows) { placeTurned(image.rowRange(rows.start, rows.end), rows.start, image.rows, turns, out); });
  return out;
}

}  // namespace

cv::Mat renderable(const cv::Mat& image) {
  if (image.empty()) return image;
  const int depth = image.depth();
  cv::Mat bgr = image;
  if (image.channels() == 1) cv::cvtColor(image, bgr, cv::COLOR_GRAY2BGR);
  else if (image.channels() == 4) cv::cvtColor(image, bgr, cv::COLOR_BGRA2BGR);
  if (depth == CV_8U || depth == CV_16U) return bgr;
  cv::Mat eight;
  bgr.convertTo(eight, CV_8U, depth == CV_32F || depth == CV_64F ? 255.0 : 1.0);
  return eight;
}

cv::Mat renderImage(const cv::Mat& base, const PendingEdit& edit, BufferPool* pool) {
  if (edit.isIdentity() || base.empty()) return base;
  const cv::Mat source = renderable(base);
  const bool direct = readsDirectly(edit);
  // Cutting and turning alone move whole pixels: no map pass.
  if (!edit.changesPixels() && direct && source.depth() == CV_8U) {
    const cv::Mat part = source(integralRegion(edit));
    if (edit.turns) return turned(part, edit.turns, pool);
    cv::Mat out = pool ? pool->take(part.size(), part.type()) : cv::Mat(part.size(), part.type());
    part.copyTo(out);
    return out;
  }
  const ColorMapHandle map = composeMap(edit);
  cv::Mat out = pool ? pool->take(edit.resultSize(), CV_8UC3) : cv::Mat(edit.resultSize(), CV_8UC3);
  drawMap(source, edit, map.get(), out);
  return out;
}

ImageSet renderSet(const ImageSet& set, BufferPool* pool) {
  if (!set.edit) return set;
  ImageSet rendered;
  rendered.exif = set.exif;
  for (const cv::Mat& image : set.images) rendered.images.push_back(renderImage(image, *set.edit, pool));
  return rendered;
}

}  // namespace Zal::detail
