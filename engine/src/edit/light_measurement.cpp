#include "edit/light_measurement.h"

#include "edit/buffer_pool.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace Zal::detail {

namespace {

using Pixels = cv::Mat_<cv::Vec3b>;
using Masks = cv::Mat_<uchar>;

// Mask bits: one per channel at the ceiling, and one for a pixel that the estimate must leave out.
constexpr uchar kClippedBits = 7;
constexpr uchar kLeftOut = 8;

// Pixels with a channel darker than this say too little about their colour to learn from.
constexpr int kDarkest = 16;
// A colour, seen from the channel to fill in, is the log ratio of the two other channels, in bins
// of 1/32 (about 3 %) over -2..2; ratios beyond count in the end bins.
constexpr int kColourBins = 128;
constexpr double kColourSpan = 2.0;
// Pixels of a colour are looked for in square tiles, 32 along the longer side, then in blocks of
// 2 x 2, 4 x 4... tiles up to the whole picture, until one holds enough of them: a twentieth of a
// tile's pixels, so that the search reaches as far at every picture size, and at least 20.
constexpr int kTilesAlong = 32;
constexpr int kEnoughShare = 20;
constexpr int kEnoughPixels = 20;
// Pictures larger than this along their longer side are measured on a lattice of their pixels as
// fine: the statistics of the light need no more.
constexpr int kMeasuredSide = 2048;

const std::array<double, 256>& logOf() {
  static const std::array<double, 256> table = [] {
    std::array<double, 256> t{};
    for (int i = 1; i < 256; ++i) t[i] = std::log(double(i));
    return t;
  }();
  return table;
}

// The colour bin of two channel values, for every pair.
const std::vector<std::uint8_t>& binOf() {
  static const std::vector<std::uint8_t> table = [] {
    std::vector<std::uint8_t> t(256 * 256);
    for (int a = 1; a < 256; ++a)
      for (int b = 1; b < 256; ++b) {
        const double d = logOf()[a] - logOf()[b];
        t[a * 256 + b] = std::uint8_t(std::clamp(int(std::floor((d + kColourSpan) * kColourBins / (2 * kColourSpan))), 0, kColourBins - 1));
      }
    return t;
  }();
  return table;
}

// Working pictures, from the caller's pool when there is one.
struct Buffers {
  BufferPool* pool;
  cv::Mat take(cv::Size size, int type) const { return pool ? pool->take(size, type) : cv::Mat(size, type); }
};

template <class Sample>
void copyLattice(const cv::Mat& bgr, int step, Pixels& out) {
  for (int row = 0; row < out.rows; ++row) {
    const Sample* in = bgr.ptr<Sample>(row * step);
    cv::Vec3b* px = out[row];
    for (int col = 0; col < out.cols; ++col)
      for (int c = 0; c < 3; ++c) px[col][c] = std::uint8_t(in[3 * col * step + c] >> (8 * (sizeof(Sample) - 1)));
  }
}

// Every `step`-th pixel of every `step`-th row, 16-bit samples by their high byte as the estimate
// counts them; the picture itself when it is 8-bit and `step` is 1.
Pixels lattice(const cv::Mat& bgr, int step, const Buffers& buffers) {
  if (bgr.depth() == CV_8U && step == 1) return bgr;
  Pixels out = buffers.take(cv::Size((bgr.cols + step - 1) / step, (bgr.rows + step - 1) / step), CV_8UC3);
  if (bgr.depth() == CV_8U)
    copyLattice<std::uint8_t>(bgr, step, out);
  else
    copyLattice<std::uint16_t>(bgr, step, out);
  return out;
}

// A pixel seen from the channel to fill in: the colour bin of the two other channels, their
// geometric mean in logs (the level) and the log ratio of the channel to that mean.
class ChannelView {
 public:
  explicit ChannelView(int channel)
      : c_(channel), x_(channel == 0 ? 1 : 0), y_(channel == 2 ? 1 : 2), log_(logOf().data()), bins_(binOf().data()) {}

  int channel() const { return c_; }
  int bin(const cv::Vec3b& px) const { return bins_[px[x_] * 256 + px[y_]]; }
  double level(const cv::Vec3b& px) const { return 0.5 * (log_[px[x_]] + log_[px[y_]]); }
  double ratio(const cv::Vec3b& px) const { return log_[px[c_]] - level(px); }
  // The product of the two other channels: the square of their geometric mean.
  double product(const cv::Vec3b& px) const { return double(px[x_]) * px[y_]; }
  bool seesColour(const cv::Vec3b& px) const { return px[x_] > 0 && px[y_] > 0; }

 private:
  int c_, x_, y_;
  const double* log_;
  const std::uint8_t* bins_;
};

// A pixel with no channel in the dark.
inline bool lit(const cv::Vec3b& px) { return px[0] >= kDarkest && px[1] >= kDarkest && px[2] >= kDarkest; }

// A pixel to learn from: no channel at the ceiling or in the dark.
inline bool teaches(const cv::Vec3b& px, uchar mask) { return mask == 0 && lit(px); }

// The channel of a mask with one clipped channel.
inline int clippedChannel(uchar mask) { return mask & 1 ? 0 : mask & 2 ? 1 : 2; }

struct Sums {
  double weight = 0, weightedRatio = 0, weightedSquare = 0;
  int pixels = 0;

  void add(double w, double ratio) {
    weight += w;
    weightedRatio += w * ratio;
    weightedSquare += w * ratio * ratio;
    ++pixels;
  }
  void add(const Sums& other) {
    weight += other.weight;
    weightedRatio += other.weightedRatio;
    weightedSquare += other.weightedSquare;
    pixels += other.pixels;
  }
};

// The weighted mean and spread of the log ratios of a colour.
struct RatioSpread {
  float mean = 0, deviation = 0;
};

RatioSpread spreadOf(const Sums& s) {
  const double mean = s.weightedRatio / s.weight;
  return {float(mean), float(std::sqrt(std::max(0.0, s.weightedSquare / s.weight - mean * mean)))};
}

// The mean excess over `a` of a standard normal above it, phi(a) / (1 - Phi(a)); its asymptote
// a + 1/a where the tail is too thin to compute.
double excessAbove(double a) {
  constexpr double kThinTail = 8;
  return a > kThinTail ? a + 1 / a : std::exp(-0.5 * a * a) / std::sqrt(2 * M_PI) / (0.5 * std::erfc(a / std::sqrt(2.0)));
}

// The pixels of a colour whose channel reached the ceiling, counted by the least log ratio that this
// tells of each (from 0, as no other channel is at the ceiling), in steps of 1/64.
class CensoredRatios {
 public:
  void add(double least) {
    ++counts_[std::clamp(int(std::lround(least * kSteps)), 0, int(counts_.size()) - 1)];
    ++total_;
  }
  int total() const { return total_; }
  template <class Visit>
  void each(Visit visit) const {
    for (std::size_t i = 0; i < counts_.size(); ++i)
      if (counts_[i]) visit(double(i) / kSteps, counts_[i]);
  }

 private:
  static constexpr int kSteps = 64;
  // The least ratio is under log(ceiling / darkest), below 3.
  std::array<int, 3 * kSteps> counts_{};
  int total_ = 0;
};

// The normal spread of a colour's log ratios that best explains both its pixels under the ceiling
// (`seen`) and those that reached it (`censored`, each known only to lie above its bound): found by
// expectation-maximisation from the spread of the seen ones. The seen ones alone would judge a
// colour that mostly reached the ceiling by the few of it that stayed under, those with the least
// of the channel.
RatioSpread censoredFit(const Sums& seen, const CensoredRatios& censored) {
  const RatioSpread fit = spreadOf(seen);
  if (censored.total() == 0) return fit;
  // A colour of one exact ratio still needs a spread to weigh its bounds against.
  constexpr double kLeastDeviation = 1.0 / 64;
  constexpr int kRounds = 500;
  constexpr double kSettled = 1e-5;
  double mean = fit.mean, deviation = std::max(double(fit.deviation), kLeastDeviation);
  const double weight = seen.weight + censored.total();
  for (int round = 0; round < kRounds; ++round) {
    double first = seen.weightedRatio, second = seen.weightedSquare;
    censored.each([&](double least, int w) {
      const double excess = excessAbove((least - mean) / deviation);
      first += w * (mean + deviation * excess);
      second += w * (mean * mean + deviation * deviation + deviation * (least + mean) * excess);
    });
    const double nextMean = first / weight;
    const double nextDeviation = std::max(kLeastDeviation, std::sqrt(std::max(0.0, second / weight - nextMean * nextMean)));
    const bool settled = std::abs(nextMean - mean) < kSettled && std::abs(nextDeviation - deviation) < kSettled;
    mean = nextMean;
    deviation = nextDeviation;
    if (settled) break;
  }
  return {float(mean), float(deviation)};
}

// The fitted ratios of every colour over the whole picture; none for a colour without a pixel under
// the ceiling.
using ColourFits = std::array<std::optional<RatioSpread>, kColourBins>;

// The weighted ratios of every colour per tile, and per block of tiles at each coarser scale up
// to the whole picture.
class TileStatistics {
 public:
  TileStatistics(cv::Size picture, const ColourFits& wholeColours)
      : wholeColours_(wholeColours),
        tileSize_(std::max(1, (std::max(picture.width, picture.height) + kTilesAlong - 1) / kTilesAlong)),
        enough_(std::max(kEnoughPixels, tileSize_ * tileSize_ / kEnoughShare)) {
    scales_.emplace_back((picture.width + tileSize_ - 1) / tileSize_, (picture.height + tileSize_ - 1) / tileSize_);
  }

  void add(int col, int row, int bin, double weight, double ratio) {
    scales_[0].at(col / tileSize_, row / tileSize_, bin).add(weight, ratio);
  }

  // Sums the tiles into blocks, scale by scale; after the last add.
  void gather() {
    while (scales_.back().cols > 1 || scales_.back().rows > 1) {
      const Scale& fine = scales_.back();
      Scale coarse((fine.cols + 1) / 2, (fine.rows + 1) / 2);
      for (int row = 0; row < fine.rows; ++row)
        for (int col = 0; col < fine.cols; ++col)
          for (int bin = 0; bin < kColourBins; ++bin) coarse.at(col / 2, row / 2, bin).add(fine.at(col, row, bin));
      scales_.push_back(std::move(coarse));
    }
    found_.assign(scales_[0].sums.size(), RatioSpread{0, kNotLookedUp});
  }

  // The ratios of the colour for a pixel, looked up once per tile and colour; none when the picture
  // has no pixel to learn them from.
  std::optional<RatioSpread> ratiosNear(int col, int row, int bin) {
    const int tileCol = col / tileSize_, tileRow = row / tileSize_;
    RatioSpread& found = found_[(std::size_t(tileRow) * scales_[0].cols + tileCol) * kColourBins + bin];
    if (found.deviation == kNotLookedUp) {
      const std::optional<RatioSpread> ratios = ratioNear(tileCol, tileRow, bin);
      found = ratios ? *ratios : RatioSpread{0, kNone};
    }
    return found.deviation == kNone ? std::nullopt : std::optional<RatioSpread>(found);
  }

 private:
  static constexpr float kNotLookedUp = -1, kNone = -2;

  struct Scale {
    Scale(int c, int r) : cols(c), rows(r), sums(std::size_t(c) * r * kColourBins) {}
    Sums& at(int col, int row, int bin) { return sums[(std::size_t(row) * cols + col) * kColourBins + bin]; }
    const Sums& at(int col, int row, int bin) const {
      return sums[(std::size_t(row) * cols + col) * kColourBins + bin];
    }
    int cols, rows;
    std::vector<Sums> sums;
  };

  // The ratio of the colour in the smallest block around the tile that holds enough pixels of it,
  // or else of it and its two neighbouring bins (a colour on a bin's edge has its like in the next
  // one); failing that, the colour's fit over the whole picture, counting its pixels at the ceiling
  // (the teachers' rule may have left it none); and without any pixel of it under the ceiling, of
  // the nearest colours with any pixel in the picture.
  std::optional<RatioSpread> ratioNear(int tileCol, int tileRow, int bin) const {
    for (std::size_t k = 0; k < scales_.size(); ++k) {
      const int col = tileCol >> k, row = tileRow >> k;
      Sums s = scales_[k].at(col, row, bin);
      if (s.pixels >= enough_) return spreadOf(s);
      if (bin > 0) s.add(scales_[k].at(col, row, bin - 1));
      if (bin + 1 < kColourBins) s.add(scales_[k].at(col, row, bin + 1));
      if (s.pixels >= enough_) return spreadOf(s);
    }
    if (wholeColours_[bin]) return wholeColours_[bin];
    const Scale& whole = scales_.back();
    for (int d = 0; d < kColourBins; ++d) {
      Sums s;
      if (bin - d >= 0) s.add(whole.at(0, 0, bin - d));
      if (d > 0 && bin + d < kColourBins) s.add(whole.at(0, 0, bin + d));
      if (s.pixels > 0) return spreadOf(s);
    }
    return std::nullopt;
  }

  const ColourFits& wholeColours_;
  int tileSize_, enough_;
  std::vector<Scale> scales_;
  std::vector<RatioSpread> found_;
};

// The expected log ratio of a colour whose ratios spread as `ratios` (taken as normal) given that it
// lies at or above `least`: a clipped pixel says only that its channel reached the ceiling, and the
// pixels of its colour that stayed under it are those whose ratio happened to be lower, so their
// mean alone would fill in too little wherever the colour's ratios spread across the ceiling.
float ratioAbove(const RatioSpread& ratios, float least) {
  if (ratios.deviation <= 0) return std::max(ratios.mean, least);
  const double a = (double(least) - ratios.mean) / ratios.deviation;
  return std::max(least, float(ratios.mean + ratios.deviation * excessAbove(a)));
}

// One channel filled in for the pixels clipped in it alone, from the pixels of their colour nearby.
// Only pixels that the ceiling could not have cut teach: those whose channel, at the mean ratio of
// their colour (counting its pixels at the ceiling), lies under it. Brighter ones would be there
// only with a ratio below the colour's, and would pull the filled-in values down. They weigh as the
// estimate weighs pixels: by the sixth power of their level.
class ChannelFill {
 public:
  ChannelFill(const Pixels& pixels, const Masks& masks, int channel)
      : view_(channel), colours_(colourFits(pixels, masks)), statistics_(pixels.size(), colours_) {
    const double ceiling = logOf()[kEstimateCeiling];
    const double ceilingSixth = std::pow(double(kEstimateCeiling), 6);
    eachTeacher(pixels, masks, [&](int row, int col, const cv::Vec3b& px, int bin) {
      if (view_.level(px) + colours_[bin]->mean > ceiling) return;
      const double product = view_.product(px);
      statistics_.add(col, row, bin, product * product * product / ceilingSixth, view_.ratio(px));
    });
    statistics_.gather();
  }

  // The channel's value for a pixel clipped in it alone: at least the ceiling. None when it has no
  // colour (a black channel) or nothing to learn its colour from.
  std::optional<float> valueAt(int col, int row, const cv::Vec3b& px) {
    if (!view_.seesColour(px)) return std::nullopt;
    const std::optional<RatioSpread> ratios = statistics_.ratiosNear(col, row, view_.bin(px));
    if (!ratios) return std::nullopt;
    const float level = view_.level(px);
    const float atCeiling = logOf()[kEstimateCeiling] - level;
    return std::exp(level + ratioAbove(*ratios, atCeiling));
  }

 private:
  // Visits the pixels to learn from with their colour bin.
  template <class Visit>
  void eachTeacher(const Pixels& pixels, const Masks& masks, Visit visit) const {
    for (int row = 0; row < pixels.rows; ++row) {
      const cv::Vec3b* px = pixels[row];
      const uchar* mask = masks[row];
      for (int col = 0; col < pixels.cols; ++col)
        if (teaches(px[col], mask[col])) visit(row, col, px[col], view_.bin(px[col]));
    }
  }

  ColourFits colourFits(const Pixels& pixels, const Masks& masks) const {
    std::array<Sums, kColourBins> seen{};
    std::vector<CensoredRatios> censored(kColourBins);
    eachTeacher(pixels, masks, [&](int, int, const cv::Vec3b& px, int bin) { seen[bin].add(1, view_.ratio(px)); });
    const double ceiling = logOf()[kEstimateCeiling];
    const uchar clippedHere = uchar(1 << view_.channel());
    for (int row = 0; row < pixels.rows; ++row) {
      const cv::Vec3b* px = pixels[row];
      const uchar* mask = masks[row];
      for (int col = 0; col < pixels.cols; ++col)
        if (mask[col] == clippedHere && lit(px[col])) censored[view_.bin(px[col])].add(ceiling - view_.level(px[col]));
    }
    ColourFits fits;
    for (int bin = 0; bin < kColourBins; ++bin)
      if (seen[bin].pixels) fits[bin] = censoredFit(seen[bin], censored[bin]);
    return fits;
  }

  ChannelView view_;
  ColourFits colours_;
  TileStatistics statistics_;
};

// Per pixel, one bit per channel at the ceiling, and the left-out bit where two or three are.
Masks clippedChannels(const Pixels& pixels, const Buffers& buffers) {
  Masks masks = buffers.take(pixels.size(), CV_8UC1);
  {
    cv::Mat atCeiling = buffers.take(pixels.size(), CV_8UC3);
    cv::threshold(pixels, atCeiling, kEstimateCeiling - 1, 1, cv::THRESH_BINARY);
    cv::transform(atCeiling, masks, cv::Matx13f(1, 2, 4));
  }
  static const cv::Mat withLeftOut = [] {
    cv::Mat table(1, 256, CV_8U);
    for (int v = 0; v < 256; ++v) table.at<uchar>(v) = uchar(v | (v == 3 || v > 4 ? kLeftOut : 0));
    return table;
  }();
  cv::LUT(masks, withLeftOut, masks);
  return masks;
}

bool clippedAlone(uchar mask) { return mask == 1 || mask == 2 || mask == 4; }

}  // namespace

cv::Mat lightMeasurementPicture(const cv::Mat& bgr, BufferPool* pool) {
  const Buffers buffers{pool};
  const Pixels pixels = lattice(bgr, (std::max(bgr.rows, bgr.cols) + kMeasuredSide - 1) / kMeasuredSide, buffers);
  Masks masks = clippedChannels(pixels, buffers);
  std::array<bool, 3> toFill{};
  for (int row = 0; row < masks.rows; ++row) {
    const uchar* mask = masks[row];
    for (int col = 0; col < masks.cols; ++col) {
      toFill[0] |= mask[col] == 1;
      toFill[1] |= mask[col] == 2;
      toFill[2] |= mask[col] == 4;
    }
  }
  if (!toFill[0] && !toFill[1] && !toFill[2]) return pixels.size() == bgr.size() ? bgr : cv::Mat(pixels);

  std::array<std::optional<ChannelFill>, 3> fills;
  for (int channel = 0; channel < 3; ++channel)
    if (toFill[channel]) fills[channel].emplace(pixels, masks, channel);
  // The filled-in values, once to find the largest (the pixels without one are left out), once to
  // write them scaled with the picture under the ceiling.
  auto filled = [&](int row, int col, uchar mask) {
    return fills[clippedChannel(mask)]->valueAt(col, row, pixels(row, col));
  };
  float top = 0;
  for (int row = 0; row < masks.rows; ++row) {
    uchar* mask = masks[row];
    for (int col = 0; col < masks.cols; ++col) {
      if (!clippedAlone(mask[col])) continue;
      if (const std::optional<float> value = filled(row, col, mask[col]))
        top = std::max(top, *value);
      else
        mask[col] |= kLeftOut;
    }
  }
  const float under = kEstimateCeiling - 1;
  const float scale = top > under ? under / top : 1.0f;
  Pixels measured = buffers.take(pixels.size(), CV_8UC3);
  pixels.convertTo(measured, CV_8U, scale);
  for (int row = 0; row < masks.rows; ++row) {
    const uchar* mask = masks[row];
    cv::Vec3b* out = measured[row];
    for (int col = 0; col < masks.cols; ++col)
      if (mask[col] & kLeftOut)
        out[col] = cv::Vec3b(255, 255, 255);
      else if (mask[col])
        out[col][clippedChannel(mask[col])] = uchar(*filled(row, col, mask[col]) * scale + 0.5f);
  }
  return measured;
}

}  // namespace Zal::detail
