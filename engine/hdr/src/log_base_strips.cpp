#include "log_base_strips.h"

#include "parallel.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace Zal::hdr {

namespace {

constexpr int kStripRows = 256;

// The row of extremes needs two samples; a plane one sample wide is filtered whole.
int stripRows(const cv::Mat& L) { return L.cols < 2 ? L.rows : kStripRows; }

struct Extremes {
  float lowest;
  float highest;
};

// Strips with fewer values are not worth sharing out. Every piece of a larger one holds enough
// values for OpenCV's logarithm to take each of them on its vector path, as for the whole strip.
constexpr std::size_t kLeastSharedLogs = std::size_t(1) << 16;

// log(max(L, floor)) of rows [begin, end), pieces of rows on all cores.
cv::Mat logs(const cv::Mat& L, float floor, int begin, int end) {
  cv::Mat result(end - begin, L.cols, CV_32F);
  // Rows [first, last) of the strip, written in place.
  const auto piece = [&](int first, int last) {
    cv::Mat raised, to = result.rowRange(first, last);
    cv::max(L.rowRange(begin + first, begin + last), floor, raised);
    cv::log(raised, to);
  };
  if (std::size_t(end - begin) * std::size_t(L.cols) < kLeastSharedLogs)
    piece(0, end - begin);
  else
    forEachRun(end - begin, piece);
  return result;
}

Extremes extremes(const cv::Mat& L, float floor) {
  double lowest = 0.0, highest = 0.0;
  for (int begin = 0; begin < L.rows; begin += stripRows(L)) {
    double low = 0.0, high = 0.0;
    cv::minMaxLoc(logs(L, floor, begin, std::min(L.rows, begin + stripRows(L))), &low, &high);
    lowest = begin == 0 ? low : std::min(lowest, low);
    highest = begin == 0 ? high : std::max(highest, high);
  }
  return {float(lowest), float(highest)};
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
  StripFilter(const cv::Mat& L, float floor, double range, double reach)
      : L_(L),
        floor_(floor),
        range_(range),
        reach_(reach),
        // Any overlap beyond the filter's radius (1.5 reach, rounded) gives the same values.
        margin_(int(std::ceil(1.5 * reach)) + 1),
        extremes_(extremes(L, floor)) {}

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

void logBaseInStrips(const cv::Mat& L, float floor, double range, double reach, const LogBaseRows& take) {
  CV_Assert(L.type() == CV_32FC1);
  if (L.empty()) return;
  const StripFilter filter(L, floor, range, reach);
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
