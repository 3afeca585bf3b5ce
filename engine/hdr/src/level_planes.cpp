#include "level_planes.h"

#include "handed_over_strips.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Zal::hdr {

namespace {

// Output rows per strip of the reduction, and rows per strip of the full-size plane.
constexpr int kReducedRowsPerStrip = 32;
constexpr int kLevelRowsPerStrip = 64;
// Rows the kernel reaches on either side of an output row's centre row.
constexpr int kReach = 2;

void putLevels(const cv::Mat& bytes, const std::array<float, 256>& table, int firstRow, cv::Mat& out) {
  for (int y = 0; y < out.rows; ++y) {
    const std::uint8_t* in = bytes.ptr<std::uint8_t>(firstRow + y);
    float* to = out.ptr<float>(y);
    for (int x = 0; x < bytes.cols; ++x) to[x] = table[in[x]];
  }
}

// cv::pyrDown's size after `halvings` halvings of a side.
int reducedSide(int side, int halvings) {
  for (int h = 0; h < halvings; ++h) side = (side + 1) / 2;
  return side;
}

// The working planes of one strip: for each level below the result, the rows of that level the
// strip reads, and those rows halved.
class StripPlanes {
 public:
  explicit StripPlanes(int halvings) : input_(std::size_t(halvings)), halved_(std::size_t(halvings)) {}

  // rows x cols of level `level`'s input, and of its halving; storage is kept from strip to strip.
  cv::Mat input(int level, int rows, int cols) { return part(input_[std::size_t(level)], rows, cols); }
  cv::Mat halved(int level, int rows, int cols) { return part(halved_[std::size_t(level)], rows, cols); }

 private:
  static cv::Mat part(cv::Mat& storage, int rows, int cols) {
    if (storage.rows < rows || storage.cols != cols) storage.create(std::max(rows, storage.rows), cols, CV_32F);
    return storage.rowRange(0, rows);
  }

  std::vector<cv::Mat> input_;
  std::vector<cv::Mat> halved_;
};

// The strip planes of one reduction. A strip takes a set that another strip has finished with, or
// makes one: the call touches fresh memory once per strip running at the same time, not once per
// strip.
class StripPlaneSets {
 public:
  explicit StripPlaneSets(int halvings) : halvings_(halvings) {}

  std::unique_ptr<StripPlanes> take() {
    {
      const std::lock_guard lock(mutex_);
      if (!idle_.empty()) {
        std::unique_ptr<StripPlanes> planes = std::move(idle_.back());
        idle_.pop_back();
        return planes;
      }
    }
    return std::make_unique<StripPlanes>(halvings_);
  }

  void give(std::unique_ptr<StripPlanes> planes) {
    const std::lock_guard lock(mutex_);
    idle_.push_back(std::move(planes));
  }

 private:
  const int halvings_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<StripPlanes>> idle_;
};

// Rows [first, last) of the level `halvings` halvings down into `out`. An output row i is centred
// on row 2i of the level above, so rows [2 first - 2, 2 last + 2) of that level give them; the
// strip starts on an even row there, so that its own output rows fall on the same rows, and rows
// it takes on beyond that level's are those pyrDown reflects at its border.
void reducedRows(const cv::Mat& bytes, const std::array<float, 256>& table, int halvings, int first, int last,
                 StripPlanes& planes, cv::Mat& out) {
  if (halvings == 0) {
    putLevels(bytes, table, first, out);
    return;
  }
  const int level = halvings - 1;
  const int above = reducedSide(bytes.rows, level);
  const int from = std::max(0, 2 * first - kReach);
  const int to = std::min(above, 2 * last + kReach);
  cv::Mat input = planes.input(level, to - from, reducedSide(bytes.cols, level));
  reducedRows(bytes, table, level, from, to, planes, input);
  cv::Mat halved = planes.halved(level, (to - from + 1) / 2, reducedSide(bytes.cols, halvings));
  cv::pyrDown(input, halved);
  halved.rowRange(first - from / 2, last - from / 2).copyTo(out);
}

}  // namespace

cv::Mat levelPlane(const cv::Mat& bytes, const std::array<float, 256>& table) {
  cv::Mat out(bytes.size(), CV_32F);
  parallelStrips(bytes.rows, kLevelRowsPerStrip, [&](const cv::Range& rows) {
    cv::Mat strip = out.rowRange(rows.start, rows.end);
    putLevels(bytes, table, rows.start, strip);
  });
  return out;
}

cv::Mat reducedLevelPlane(const cv::Mat& bytes, const std::array<float, 256>& table, int halvings) {
  cv::Mat out(reducedSide(bytes.rows, halvings), reducedSide(bytes.cols, halvings), CV_32F);
  StripPlaneSets sets(halvings);
  parallelStrips(out.rows, kReducedRowsPerStrip, [&](const cv::Range& rows) {
    std::unique_ptr<StripPlanes> planes = sets.take();
    for (int first = rows.start; first < rows.end; first += kReducedRowsPerStrip) {
      const int last = std::min(rows.end, first + kReducedRowsPerStrip);
      cv::Mat strip = out.rowRange(first, last);
      reducedRows(bytes, table, halvings, first, last, *planes, strip);
    }
    sets.give(std::move(planes));
  });
  return out;
}

}  // namespace Zal::hdr
