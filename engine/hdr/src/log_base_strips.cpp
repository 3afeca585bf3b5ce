#include "log_base_strips.h"

#include "parallel.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace Zal::hdr {

namespace {

constexpr int kStripRows = 256;

// The row of extremes needs two samples; a plane one sample wide is filtered whole.
int stripRows(const cv::Mat& L) { return L.cols < 2 ? L.rows : kStripRows; }

struct Extremes {
  float lowest;
  float highest;
};

cv::Mat logs(const cv::Mat& L, float floor, int begin, int end) {
  cv::Mat raised, result;
  cv::max(L.rowRange(begin, end), floor, raised);
  cv::log(raised, result);
  return result;
}

// Rows of the plane reduced together: a whole number of the reduction's blocks, and an even
// number of them, so that rounding each band's reduced height gives the rows the whole plane's
// reduction gives it (a half rounds to the even neighbour).
int reductionRows(const ReducedLogs* reduced) {
  if (!reduced) return kStripRows;
  const double factor = 1.0 / reduced->scale;
  CV_Assert(factor == std::floor(factor) && kStripRows % (2 * int(factor)) == 0);
  return kStripRows;
}

// The extremes of the logs, and their reduction when asked: the logs in bands on all cores, none
// of them held whole. Each reduced row comes from its own block of rows, so a band's reduction
// gives exactly the whole plane's rows.
Extremes extremesAndReduction(const cv::Mat& L, float floor, ReducedLogs* reduced) {
  const int rows = reductionRows(reduced);
  const int bands = (L.rows + rows - 1) / rows;
  if (reduced) {
    const cv::Size whole(cv::saturate_cast<int>(L.cols * reduced->scale), cv::saturate_cast<int>(L.rows * reduced->scale));
    reduced->plane.create(whole, CV_32F);
  }
  std::vector<Extremes> found(static_cast<std::size_t>(bands));
  forEachRun(bands, [&](int first, int last) {
    for (int band = first; band < last; ++band) {
      const int begin = band * rows, end = std::min(L.rows, begin + rows);
      const cv::Mat bandLogs = logs(L, floor, begin, end);
      double low = 0.0, high = 0.0;
      cv::minMaxLoc(bandLogs, &low, &high);
      found[std::size_t(band)] = {float(low), float(high)};
      if (!reduced) continue;
      const int top = cv::saturate_cast<int>(begin * reduced->scale);
      const int height = std::min(reduced->plane.rows, cv::saturate_cast<int>(end * reduced->scale)) - top;
      if (height <= 0) continue;
      cv::Mat small;
      cv::resize(bandLogs, small, {}, reduced->scale, reduced->scale, cv::INTER_AREA);
      small.rowRange(0, height).copyTo(reduced->plane.rowRange(top, top + height));
    }
  });
  Extremes all = found.front();
  for (const Extremes& e : found) all = {std::min(all.lowest, e.lowest), std::max(all.highest, e.highest)};
  return all;
}

// A strip's logs and base, with the rows it handed over.
struct FilteredStrip {
  int begin;
  int end;
  cv::Mat logs;
  cv::Mat base;
};

class StripFilter {
 public:
  StripFilter(const cv::Mat& L, float floor, double range, double reach, ReducedLogs* reduced)
      : L_(L),
        floor_(floor),
        range_(range),
        reach_(reach),
        // Any overlap beyond the filter's radius (1.5 reach, rounded) gives the same values.
        margin_(int(std::ceil(1.5 * reach)) + 1),
        extremes_(extremesAndReduction(L, floor, reduced)) {}

  // The logs of rows [begin - margin, end + margin) within the plane, with the row of extremes
  // above them (or below them for the top strip), filtered.
  FilteredStrip filter(int begin, int end) const {
    const int first = std::max(0, begin - margin_);
    const int last = std::min(L_.rows, end + margin_);
    const bool whole = first == 0 && last == L_.rows;
    const int extremesRow = whole ? -1 : first == 0 ? last - first : 0;
    const int offset = extremesRow == 0 ? 1 : 0;
    cv::Mat input(last - first + (whole ? 0 : 1), L_.cols, CV_32F);
    logs(L_, floor_, first, last).copyTo(input.rowRange(offset, offset + last - first));
    if (!whole) {
      input.row(extremesRow).setTo(extremes_.lowest);
      input.at<float>(extremesRow, 1) = extremes_.highest;
    }
    cv::Mat base;
    cv::bilateralFilter(input, base, -1, range_, reach_);
    const cv::Range own(offset + begin - first, offset + end - first);
    return {begin, end, input.rowRange(own), base.rowRange(own)};
  }

 private:
  const cv::Mat& L_;
  const float floor_;
  const double range_;
  const double reach_;
  const int margin_;
  const Extremes extremes_;
};

}  // namespace

void logBaseInStrips(const cv::Mat& L, float floor, double range, double reach, const LogBaseRows& take,
                     ReducedLogs* reduced) {
  CV_Assert(L.type() == CV_32FC1);
  if (L.empty()) return;
  const StripFilter filter(L, floor, range, reach, reduced);
  std::optional<FilteredStrip> pending;
  for (int begin = 0; begin < L.rows; begin += stripRows(L)) {
    FilteredStrip next = filter.filter(begin, std::min(L.rows, begin + stripRows(L)));
    // Only now may the strip above change its rows: this one has read those it overlaps.
    if (pending) take(pending->begin, pending->end, pending->logs, pending->base);
    pending = std::move(next);
  }
  take(pending->begin, pending->end, pending->logs, pending->base);
}

}  // namespace Zal::hdr
