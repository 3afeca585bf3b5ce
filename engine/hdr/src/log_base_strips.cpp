#include "log_base_strips.h"

#include "parallel.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace Zal::hdr {

namespace {

// Strips are filtered one per core at a time, each on one thread: short strips keep the memory of
// the strips in flight small, at the cost of filtering their margins' rows twice.
constexpr int kStripRows = 64;

// The row of extremes needs two samples; a plane one sample wide is filtered whole.
int stripRows(const cv::Mat& L) { return L.cols < 2 ? L.rows : kStripRows; }

struct Extremes {
  float lowest;
  float highest;
};

// The logs of rows [begin, end) of L into `into`, by way of `raised`; both have their size.
void logsInto(const cv::Mat& L, float floor, int begin, int end, cv::Mat raised, cv::Mat into) {
  forEachRun(end - begin, [&](int b, int e) {
    cv::Mat r = raised.rowRange(b, e), i = into.rowRange(b, e);
    cv::max(L.rowRange(begin + b, begin + e), floor, r);
    cv::log(r, i);
  });
}

// The extremes of the logs, and their reduction when asked: the logs in bands on all cores, none
// of them held whole. Each reduced row comes from its own block of rows, so a band's reduction
// gives exactly the whole plane's rows.
Extremes extremesAndReduction(const cv::Mat& L, float floor, ReducedLogs* reduced) {
  const int rows = kStripRows;
  const int bands = (L.rows + rows - 1) / rows;
  if (reduced) {
    // A band is a whole and even number of the reduction's blocks, so that rounding its reduced
    // height gives the rows the whole plane's reduction gives it (a half rounds to the even
    // neighbour).
    const double factor = 1.0 / reduced->scale;
    CV_Assert(factor == std::floor(factor) && rows % (2 * int(factor)) == 0);
    const cv::Size whole(cv::saturate_cast<int>(L.cols * reduced->scale), cv::saturate_cast<int>(L.rows * reduced->scale));
    reduced->plane.create(whole, CV_32F);
  }
  std::vector<Extremes> found(static_cast<std::size_t>(bands));
  forEachRun(bands, [&](int first, int last) {
    for (int band = first; band < last; ++band) {
      const int begin = band * rows, end = std::min(L.rows, begin + rows);
      cv::Mat raised(end - begin, L.cols, CV_32F), bandLogs(end - begin, L.cols, CV_32F);
      logsInto(L, floor, begin, end, raised, bandLogs);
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

// A strip: its rows [begin, end) of the plane and, once filtered, their logs and base.
struct Strip {
  int begin;
  int end;
  cv::Mat input;  // the logs with the rows around them and the row of extremes
  cv::Mat base;
  cv::Range own;  // the strip's rows in both
  cv::Mat logs() const { return input.rowRange(own); }
  cv::Mat ownBase() const { return base.rowRange(own); }
};

class StripFilter {
 public:
  StripFilter(const cv::Mat& L, float floor, double range, double reach, ReducedLogs* reduced)
      : L_(L),
        floor_(floor),
        range_(range),
        reach_(reach),
        // The filter reads its radius (1.5 reach, rounded half to even) of rows either side: with
        // that overlap a strip's own rows get the values of the whole plane.
        margin_(std::max(1, cvRound(1.5 * reach))),
        extremes_(extremesAndReduction(L, floor, reduced)) {}

  // The memory of the strip of rows [begin, end): the logs of rows [begin - margin, end + margin)
  // within the plane, with the row of extremes above them (or below them for the top strip).
  Strip blank(int begin, int end) const {
    const auto [first, last] = around(begin, end);
    const bool whole = first == 0 && last == L_.rows;
    const int offset = !whole && first > 0 ? 1 : 0;
    const cv::Mat input(last - first + (whole ? 0 : 1), L_.cols, CV_32F);
    return {begin, end, input, cv::Mat(input.size(), CV_32F), cv::Range(offset + begin - first, offset + end - first)};
  }

  // Fills and filters the strip's memory.
  void filter(Strip& strip) const {
    const auto [first, last] = around(strip.begin, strip.end);
    const int offset = strip.own.start - (strip.begin - first);
    const cv::Range rows(offset, offset + last - first);
    // The base takes the raised luminance first: one block fewer per strip.
    logsInto(L_, floor_, first, last, strip.base.rowRange(rows), strip.input.rowRange(rows));
    if (strip.input.rows > last - first) {
      const int extremesRow = offset == 1 ? 0 : last - first;
      strip.input.row(extremesRow).setTo(extremes_.lowest);
      strip.input.at<float>(extremesRow, 1) = extremes_.highest;
    }
    cv::bilateralFilter(strip.input, strip.base, -1, range_, reach_);
  }

 private:
  // Rows [begin - margin, end + margin) within the plane.
  std::pair<int, int> around(int begin, int end) const {
    return {std::max(0, begin - margin_), std::min(L_.rows, end + margin_)};
  }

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
  const int rows = stripRows(L);
  const int strips = (L.rows + rows - 1) / rows;
  const int together = std::max(1, cv::getNumThreads());
  std::optional<Strip> pending;
  for (int first = 0; first < strips; first += together) {
    // The strips' memory comes from this thread, whose heap the next group reuses.
    std::vector<Strip> group;
    for (int k = first; k < std::min(strips, first + together); ++k)
      group.push_back(filter.blank(k * rows, std::min(L.rows, (k + 1) * rows)));
    forEachRun(int(group.size()), [&](int begin, int end) {
      for (int k = begin; k < end; ++k) filter.filter(group[std::size_t(k)]);
    });
    // Only now may the strip above change its rows: the first of these has read those it
    // overlaps. Each of these but the last has been read by the one below it.
    if (pending) take(pending->begin, pending->end, pending->logs(), pending->ownBase());
    for (std::size_t k = 0; k + 1 < group.size(); ++k)
      take(group[k].begin, group[k].end, group[k].logs(), group[k].ownBase());
    pending = std::move(group.back());
  }
  take(pending->begin, pending->end, pending->logs(), pending->ownBase());
}

}  // namespace Zal::hdr
