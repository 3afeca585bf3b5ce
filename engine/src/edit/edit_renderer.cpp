#include "edit/edit_renderer.h"

#include "edit/faldrex_handles.h"
#include "edit/pending_edit.h"

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <numbers>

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

// The transform from the pixels of one strip (rows from `firstRow` of the turned output) to the
// frame the positional steps are centred on; the source sits in that frame at minus its origin.
TransformHandle stripTransform(const PendingEdit& edit, int firstRow) {
  const cv::Point origin(int(std::lround(edit.frame.x)), int(std::lround(edit.frame.y)));
  TransformHandle t(ptNewTransform(-origin.x, -origin.y, std::max(1, int(std::lround(edit.frame.width))),
                                   std::max(1, int(std::lround(edit.frame.height)))));
  // Unturned output pixel p shows source point region.tl + (p + 0.5) * scale - 0.5.
  const double sx = edit.region.width / edit.size.width, sy = edit.region.height / edit.size.height;
  const double bx = edit.region.x - origin.x + 0.5 * sx - 0.5, by = edit.region.y - origin.y + 0.5 * sy - 0.5;
  // Each step acts on the output coordinates before the steps already in the transform.
  ptTransformShift(t.get(), float(-bx), float(-by));
  ptTransformScale(t.get(), float(1.0 / sx), float(1.0 / sy));
  const cv::Size turned = edit.resultSize();
  switch (edit.turns) {
    case 1:  // p = (H - 1 - y, x)
      ptTransformShift(t.get(), float(-(turned.height - 1)), 0.0f);
      ptTransformRotate(t.get(), float(-std::numbers::pi / 2));
      break;
    case 2:  // p = (W - 1 - x, H - 1 - y)
      ptTransformShift(t.get(), float(-(turned.width - 1)), float(-(turned.height - 1)));
      ptTransformRotate(t.get(), float(std::numbers::pi));
      break;
    case 3:  // p = (y, W - 1 - x)
      ptTransformShift(t.get(), 0.0f, float(-(turned.width - 1)));
      ptTransformRotate(t.get(), float(std::numbers::pi / 2));
      break;
    default: break;
  }
  ptTransformShift(t.get(), 0.0f, float(-firstRow));
  return t;
}

// Draws the map into `out` strip by strip on OpenCV's worker threads.
void drawMap(const cv::Mat& source, const PendingEdit& edit, ColorMap* map, cv::Mat& out) {
  const bool direct = readsDirectly(edit);
  const cv::Rect region = integralRegion(edit);
  const int strips = std::max(1, out.rows / kRowsPerStrip);
  cv::parallel_for_(cv::Range(0, out.rows), [&](const cv::Range& rows) {
    IplImage destination = cvIplImage(out.rowRange(rows.start, rows.end));
    if (direct) {
      IplImage part = cvIplImage(source(cv::Rect(region.x, region.y + rows.start, region.width, rows.size())));
      ptApplyMap(&part, nullptr, &destination, map, nullptr, nullptr);
    } else {
      IplImage whole = cvIplImage(source);
      const TransformHandle transform = stripTransform(edit, rows.start);
      ptApplyMap(&whole, nullptr, &destination, map, transform.get(), nullptr);
    }
  }, strips);
}

// A counter-clockwise quarter-turned copy: the library turns clockwise.
cv::Mat turned(const cv::Mat& image, int counterClockwiseTurns, BufferPool* pool) {
  IplImage header = cvIplImage(image);
  const IplImageHandle turnedImage(ptRotateClone(&header, (4 - counterClockwiseTurns) % 4, 0));
  const cv::Mat view = cv::cvarrToMat(turnedImage.get());
  cv::Mat out = pool ? pool->take(view.size(), view.type()) : cv::Mat(view.size(), view.type());
  view.copyTo(out);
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
  // A direct pass cannot turn; a resampling one turns through its transform.
  const cv::Size drawn = direct ? edit.size : edit.resultSize();
  cv::Mat out = pool ? pool->take(drawn, CV_8UC3) : cv::Mat(drawn, CV_8UC3);
  drawMap(source, edit, map.get(), out);
  return direct && edit.turns ? turned(out, edit.turns, pool) : out;
}

ImageSet renderSet(const ImageSet& set, BufferPool* pool) {
  if (!set.edit) return set;
  ImageSet rendered;
  rendered.exif = set.exif;
  for (const cv::Mat& image : set.images) rendered.images.push_back(renderImage(image, *set.edit, pool));
  return rendered;
}

}  // namespace Zal::detail
