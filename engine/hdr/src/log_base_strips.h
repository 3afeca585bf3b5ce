// The base layer of the detail step, the edge-preserving filter of log luminance, computed in
// strips of rows instead of whole planes: a 12-megapixel picture would otherwise hold three more
// float planes (the logs, the base and the filter's bordered copy) at the tone mapping's peak.
#pragma once

#include <opencv2/core.hpp>

#include <functional>

namespace Zal::hdr {

// The logs reduced as cv::resize(logs, {}, scale, scale, cv::INTER_AREA) of the whole plane would
// reduce them; 1 / scale must be a whole number dividing 32.
struct ReducedLogs {
  double scale;
  cv::Mat plane;
};

// Receives rows [begin, end) of the plane: their logs and their filtered base, each
// (end - begin) x width, continuous.
using LogBaseRows = std::function<void(int begin, int end, const cv::Mat& logs, const cv::Mat& base)>;

// cv::bilateralFilter(log(max(L, floor)), -1, range, reach) of the 32FC1 plane `L`, handed over
// strip by strip from the top, each strip once. The strips give exactly the whole plane's values:
// each is filtered with its neighbours' rows beyond the filter's reach and a row holding the
// plane's lowest and highest log, from which the filter scales its range table. `take` may
// overwrite L's rows of the strip it receives: the strip below has read them by then. `reduced`,
// when given, is filled before the first strip is handed over.
void logBaseInStrips(const cv::Mat& L, float floor, double range, double reach, const LogBaseRows& take,
                     ReducedLogs* reduced = nullptr);

}  // namespace Zal::hdr
