#include "zal_hdr/tone_mapping.h"

#include "bright_end.h"
#include "exact_maths.h"
#include "fine_detail.h"
#include "ground_lift.h"
#include "halo_flattening.h"
#include "huge_pages.h"
#include "level_shaping.h"
#include "log_base_strips.h"
#include "parallel.h"
#include "plane_arena.h"
#include "radiance_values.h"
#include "tone_mapping_memory.h"
#include "tone_tables.h"
#include "zal_hdr/conversion.h"
#include "zal_hdr/error.h"

#include "ormwell/operator_levels.h"
#include "ormwell/ormwell.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <future>
#include <mutex>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Zal::hdr {

namespace {

// The smallest luminance range worth mapping; darker pictures come out black.
constexpr float kSmallestMaximum = 1e-30f;
// The histogram operators see this many stops below the brightest pixel; darker luminance is
// raised to that floor, so that sensor noise in the deepest shadows takes no output levels.
constexpr double kRangeStops = 16.0;
constexpr float kLuminanceFloor = 1e-9f;
constexpr std::size_t kSampleRun = std::size_t(1) << 16;
// Type 0 puts white at this quantile of the brightest channel.
constexpr double kWhiteQuantile = 0.995;
// The brightest light of a picture is what type 0 draws at level 250 or above: luminance from this
// share of its white up. The local operators' pictures have their top levels lifted until that
// light is near white.
const float kLightFromWhite = float(std::pow(250.0 / 255.0, kDisplayGamma));
constexpr double kQuantileSamples = 2e5;
// The luminance range ends where only this share of the pixels is brighter, so that a hot pixel
// or a bad merge cannot take the whole range and leave the picture black.
constexpr double kRangeQuantile = 1.0 - 1e-4;
// Ormwell's light step moves every level by the same amount: beyond a fifth of its range it pushes
// large bright areas such as a sky into white, so local lighting 100 stands for 0.2.
constexpr float kLightScale = 0.2f;
// The offset that puts the geometric mean at the block operator's key is added to the luminance
// before its logarithm: taken whole it flattens the shadows into a few levels, so it gets this
// share, which opens them without lifting them to grey.
constexpr float kBalancerOffsetShare = 0.3f;
// The local operators get the luminance with its fine detail (the part an edge-preserving filter of
// this reach in pixels and range in natural-log units leaves) raised by this gain; detail much
// smaller than the coring level (a few percent of luminance: noise, compression blocks) stays.
constexpr float kDetailGain = 0.8f;
constexpr double kDetailReach = 3.0;
constexpr double kDetailRange = 0.3;
constexpr float kDetailCoring = 0.02f;
// The detail step's windows count as textured up to a log-radiance spread of a quarter.
constexpr float kDetailTexture = 0.25f * 0.25f;
// The ground lift works on the luminance's logarithm at a quarter of the size: it holds no fine detail.
constexpr double kSurroundingsScale = 0.25;
// The block operator's levels crowd into the bands of its blocks' histograms (a garden, a sky)
// and leave the tones between them empty; they are drawn 0.8 of the way to an even histogram,
// no band stretched beyond 3 times or squeezed below half its even share.
constexpr LevelShaping kLevelShaping{0.8f, 3.0f, 0.5f};
// Black has no logarithm; far below the operators' ranges it lands on this share of the maximum.
constexpr float kBlackShare = 1e-9f;
// The block operator needs blocks of a few pixels at least.
constexpr int kSmallestBlockImage = 64;

float toUnit(int value) { return float(std::clamp(value, 0, 100)) / 100.0f; }

// The local operators' pictures have their fine structure refitted to the radiance's in windows of
// the detail step's reach, which count as flat below its coring level. Where they hold detail the
// least slope is a plain exposure's, raised by the method's strength; a window holds an edge
// between two parts, whose contrast the operator compresses, where a step across it at the least
// slope would take more than half of the display's range of log levels.
FineDetail fineDetailOf(int strength) {
  const float least = (1.0f + toUnit(strength)) / float(kDisplayGamma);
  // A step across a window's middle spreads its log radiance by half the step.
  const float edgeSpread = std::log(255.0f) / 2.0f / least / 2.0f;
  return {int(kDetailReach), kDetailCoring * kDetailCoring, edgeSpread * edgeSpread, least, kDetailTexture};
}

// XDll's inputs: luminance (the brightest channel, so that no colour ratio exceeds 1 and the
// colour transform never lifts a channel above its pixel's level) and the three ratios; and room
// for the luminance sample of the histogram operators' range.
struct Planes {
  float* lum;
  float* ratio;
  float* sample;
};

// Row y's three ratio planes (the row of the first at `blue`, the planes `n` floats apart), each
// channel over the pixel's luminance, the brightest channel; with kLuminance, that luminance into
// `lum` as well.
template <bool kLuminance>
void ratioRow(const float* in, std::size_t width, float* blue, std::size_t n, float* lum) {
  float* const green = blue + n;
  float* const red = green + n;
  for (std::size_t x = 0; x < width; ++x) {
    const float b = sanitised(in[3 * x]), g = sanitised(in[3 * x + 1]), r = sanitised(in[3 * x + 2]);
    const float l = std::max(std::max(b, g), r);
    const float inverse = l > 0.0f ? 1.0f / l : 0.0f;
    blue[x] = b * inverse;
    green[x] = g * inverse;
    red[x] = r * inverse;
    if constexpr (kLuminance) lum[x] = l;
  }
}

// The luminance plane, and with `ratio` the three ratio planes in the same pass over the picture;
// returns the luminance's maximum.
float prepareLuminance(const cv::Mat& hdr, float* lum, float* ratio) {
  const std::size_t n = hdr.total();
  std::mutex mutex;
  std::int32_t maximum = 0;
  forEachRun(hdr.rows, [&](int begin, int end) {
    // Luminance is never negative nor NaN, so its bits as integers order as its values do, and the
    // largest is found a few pixels at a time.
    std::int32_t runMaximum = 0;
    for (int y = begin; y < end; ++y) {
      const float* in = hdr.ptr<float>(y);
      float* row = lum + std::size_t(y) * std::size_t(hdr.cols);
      const auto width = std::size_t(hdr.cols);
      if (ratio)
        ratioRow<true>(in, width, ratio + std::size_t(y) * width, n, row);
      else
        for (std::size_t x = 0; x < width; ++x) row[x] = brightestRadiance(in + 3 * x);
      for (std::size_t x = 0; x < width; ++x) runMaximum = std::max(runMaximum, std::bit_cast<std::int32_t>(row[x]));
    }
    const std::lock_guard lock(mutex);
    maximum = std::max(maximum, runMaximum);
  });
  return std::bit_cast<float>(maximum);
}

// The three ratio planes, each channel over the luminance prepareLuminance took.
void prepareRatios(const cv::Mat& hdr, float* ratio) {
  const std::size_t n = hdr.total();
  forEachRun(hdr.rows, [&](int begin, int end) {
    const auto width = std::size_t(hdr.cols);
    for (int y = begin; y < end; ++y) ratioRow<false>(hdr.ptr<float>(y), width, ratio + std::size_t(y) * width, n, nullptr);
  });
}

float quantile(const float* values, std::size_t n, double q) {
  const std::size_t step = std::max<std::size_t>(1, std::size_t(double(n) / kQuantileSamples));
  std::vector<float> sample;
  for (std::size_t j = 0; j < n; j += step) sample.push_back(values[j]);
  const auto at = sample.begin() + std::ptrdiff_t(double(sample.size() - 1) * q);
  std::nth_element(sample.begin(), at, sample.end());
  return *at;
}

// The end of the luminance range: where only kRangeQuantile's share of the pixels is brighter, or
// the maximum itself.
float rangeEnd(const float* lum, std::size_t n, float maximum) {
  const float end = quantile(lum, n, kRangeQuantile);
  return !(end > 0.0f) || end >= maximum ? maximum : end;
}

// Luminance above the range's end is lowered to it.
void clipTo(float* lum, int width, int height, float end) {
  forEachRun(height, [&](int begin, int finish) {
    for (std::size_t j = std::size_t(begin) * std::size_t(width); j < std::size_t(finish) * std::size_t(width); ++j)
      lum[j] = std::min(lum[j], end);
  });
}

// Type 0's white: the luminance at the quantile, no higher than the range's end. Lowering a value
// to the end keeps the order of the values, so the quantile of the lowered plane is that of the
// plane lowered to the end.
float whiteOf(const float* lum, std::size_t n, float end) { return std::min(quantile(lum, n, kWhiteQuantile), end); }

// Type 0: levels of the luminance, lowered to the range's end, scaled to put `white` at white,
// clipped, display gamma.
void plainLevels(float* lum, int width, int height, float end, float white) {
  const float scale = white > 0.0f ? 1.0f / white : 1.0f;
  forEachRun(height, [&](int begin, int finish) {
    for (std::size_t j = std::size_t(begin) * std::size_t(width); j < std::size_t(finish) * std::size_t(width); ++j)
      lum[j] = 255.0f * std::pow(std::min(std::min(lum[j], end) * scale, 1.0f), float(1.0 / kDisplayGamma));
  });
}

// The luminance range of the histogram operators, and the offset that puts the picture's
// geometric mean at their key. The offset comes from statistics of the luminance histogram, which
// every 4th pixel gives as well as all of them at a quarter of the single-threaded cost; the
// whole plane is then raised to the lower bound found, on all cores.
void histogramRange(XDllParams& p, float maximum, float* sample) {
  const std::size_t n = std::size_t(p.width) * std::size_t(p.height);
  const std::size_t samples = offsetSampleSize(n);
  forEachRun(int((samples + kSampleRun - 1) / kSampleRun), [&](int begin, int end) {
    for (std::size_t k = std::size_t(begin) * kSampleRun; k < std::min(samples, std::size_t(end) * kSampleRun); ++k)
      sample[k] = p.lum[k * kOffsetSampleStep];
  });
  float minimum = 0.0f;
  p.lumoffset = bestGuessOffset(kRangeStops, &minimum, maximum, kLuminanceFloor, int(samples), 1, 0, 0, 0, sample);
  forEachRun(p.height, [&](int begin, int end) {
    for (std::size_t j = std::size_t(begin) * std::size_t(p.width); j < std::size_t(end) * std::size_t(p.width); ++j)
      p.lum[j] = std::max(p.lum[j], minimum);
  });
  p.lummax = maximum;
  p.lmin = minimum;
}

// A row of logarithms `a` with their detail over the base `b` raised.
void raisedLogs(const float* a, const float* b, int width, float* out) {
  for (int x = 0; x < width; ++x) {
    const float d = a[x] - b[x];
    const float cored = d * d * d / (d * d + kDetailCoring * kDetailCoring);
    out[x] = a[x] + kDetailGain * cored;
  }
}

// Fine detail of the luminance raised in the log domain: the base comes from an edge-preserving
// filter, so that strong edges get no halo, and detail below the coring level stays as it is, so
// that noise and the sources' compression blocks are not brought out. With `reduce`, the logarithm
// of the luminance as it was, at the smaller scale, is returned (for what works at a reach of tens
// of pixels). When `keptLogs` is given (a plane of the picture's size), it receives the logarithm as
// it was. The working planes and the returned plane come from `arena`.
cv::Mat raiseDetail(float* lum, int width, int height, float maximum, bool reduce, const cv::Mat& keptLogs,
                    PlaneArena& arena) {
  const float floor = maximum * kBlackShare;
  const cv::Mat L(height, width, CV_32F, lum);
  ReducedLogs reduced{kSurroundingsScale, {}};
  const auto raise = [&](int first, int last, const cv::Mat& logs, const cv::Mat& base) {
    forEachRun(last - first, [&](int begin, int end) {
      if (!keptLogs.empty()) logs.rowRange(begin, end).copyTo(keptLogs.rowRange(first + begin, first + end));
      for (int y = begin; y < end; ++y) {
        float* out = lum + std::size_t(first + y) * std::size_t(width);
        // The raised logarithms first, then their exponentials for the whole row at once.
        raisedLogs(logs.ptr<float>(y), base.ptr<float>(y), width, out);
        naturalExps(out, std::size_t(width), out);
        for (int x = 0; x < width; ++x) out[x] = std::min(out[x], maximum);
      }
    });
  };
  logBaseInStrips(L, floor, kDetailRange, kDetailReach, raise, reduce ? &reduced : nullptr, &arena);
  return reduced.plane;
}

// The ratio planes, unless `ratiosReady`, and the picture, for the colour transform of the levels.
void prepareTransform(XDllParams& p, const cv::Mat& hdr, const Planes& planes, cv::Mat& out, bool ratiosReady = false) {
  if (!ratiosReady) prepareRatios(hdr, planes.ratio);
  out = newImage(hdr.rows, hdr.cols, CV_8UC3);
  p.ratio = planes.ratio;
  p.out = out.data;
}

// The block operator's levels are shaped before the colour transform runs on them alone. Each
// pixel weighs the blocks around it by their likeness as well, so that the blocks across a skyline
// do not draw a light band along its bright side. The ratio planes are made after the operator, so
// that they are not alive together with its working memory.
void balanceLevels(XDllParams p, const cv::Mat& hdr, const Planes& planes, const cv::Mat& groundLift, cv::Mat& out) {
  // What the threads of the offset and of the operator freed stays in their arenas otherwise.
  releaseFreedHeap();
  if (ormwell::blockHistogramLevels(p, ormwell::BlockBlend::ByDistanceAndLikeness) == ormwell::kNoWorkingMemory)
    throw std::bad_alloc();
  releaseFreedHeap();
  prepareTransform(p, hdr, planes, out);
  liftGround(p.lumout, p.width, p.height, groundLift);
  shapeLevels(p.lumout, std::size_t(p.width) * std::size_t(p.height), kLevelShaping);
  p.T2 = nullptr;
  p.T5 = nullptr;
  XDll(&p, nullptr);
}

// The global operator's levels take the lift of the bright end up to the brightest `light` before
// the colour transform runs on them alone.
void compressLevels(XDllParams p, const cv::Mat& hdr, const Planes& planes, bool ratiosReady, float light, cv::Mat& out) {
  prepareTransform(p, hdr, planes, out, ratiosReady);
  ormwell::globalHistogramLevels(p);
  cv::Mat levels(p.height, p.width, CV_32F, p.lumout);
  liftLevels(levels, whiteLiftOf(levels, hdr, light));
  p.T1 = nullptr;
  XDll(&p, nullptr);
}

void selectTables(XDllParams& p, bool t1, bool t2, bool t5) {
  // XDll's record holds the tables through non-const pointers; it only reads them.
  ToneTables& t = const_cast<ToneTables&>(toneTables());
  p.T1 = t1 ? t.T1.data() : nullptr;
  p.T2 = t2 ? t.T2.data() : nullptr;
  p.T3 = t.T3.data();
  p.T4 = t.T4.data();
  p.T5 = t5 ? t.T5.data() : nullptr;
}

void checkInput(const cv::Mat& hdr, const ToneMappingValues& values) {
  if (hdr.empty() || hdr.type() != CV_32FC3) throw HdrError("Tone mapping needs a 32-bit floating-point colour image");
  const int type = int(values.type);
  if (type < 0 || type > 3) throw HdrError("Unknown tone-mapping method " + std::to_string(type));
}

}  // namespace

cv::Mat toneMap(const cv::Mat& image, const ToneMappingValues& values, const LogFn& log) {
  checkInput(image, values);
  if (log) log(kToneMappingText, kStageToneMapping);
  const cv::Mat hdr = image.isContinuous() ? image : image.clone();
  const std::size_t n = hdr.total();
  ScratchLease memory(toneMappingBytes(n));
  float* const first = reinterpret_cast<float*>(memory.data());
  const Planes planes{first, first + n, first + 4 * n};
  // Without the detail step, whose working planes take the ratio planes' place until it ends, the
  // ratios come in the luminance's pass over the picture.
  const bool ratiosFirst = values.type == ToneMappingType::None || values.type == ToneMappingType::Compressor;
  const float peak = prepareLuminance(hdr, planes.lum, ratiosFirst ? planes.ratio : nullptr);
  const float maximum = rangeEnd(planes.lum, n, peak);
  const float white = whiteOf(planes.lum, n, maximum);
  // None's levels lower the luminance to the range's end in their own pass.
  if (values.type != ToneMappingType::None && maximum < peak) clipTo(planes.lum, hdr.cols, hdr.rows, maximum);

  cv::Mat out;
  if (maximum < kSmallestMaximum) {
    out = newImage(hdr.rows, hdr.cols, CV_8UC3);
    out.setTo(0);
    return out;
  }
  XDllParams p{};
  p.width = hdr.cols;
  p.height = hdr.rows;
  p.lum = planes.lum;
  // The histogram operators read every luminance before they write their first level, so the
  // levels may take the luminance plane's place.
  p.lumout = planes.lum;
  p.gamma = float(1.0 / kDisplayGamma);
  p.rowPadding = 0;

  ToneMappingType type = values.type;
  if (type == ToneMappingType::Balancer && (p.width < kSmallestBlockImage || p.height < kSmallestBlockImage))
    type = ToneMappingType::Compressor;
  // The radiance's logarithm as prepared, before the detail is raised: the reference the
  // envelope operator's halos are measured against. Its plane and the halo step's small planes
  // come from the pool, whose pages the last run has touched.
  std::optional<ScratchLease> haloMemory;
  cv::Mat logL;
  float* haloScratch = nullptr;
  if (type == ToneMappingType::Enhancer) {
    haloMemory.emplace((n + HaloFlattening::scratchFloats(hdr.size())) * sizeof(float));
    logL = cv::Mat(p.height, p.width, CV_32F, haloMemory->data());
    haloScratch = reinterpret_cast<float*>(haloMemory->data()) + n;
  }
  // The ground lift is the block operator's broad correction after it, taken from the radiance
  // before the detail step overwrites it.
  cv::Mat groundLift;
  if (values.type == ToneMappingType::Balancer || values.type == ToneMappingType::Enhancer) {
    // The ratio planes are made after the detail step, so their place, whose pages the last run
    // touched, holds its working planes until then.
    PlaneArena arena({std::span(reinterpret_cast<std::byte*>(planes.ratio), 3 * n * sizeof(float))});
    const cv::Mat reducedLogs = raiseDetail(planes.lum, p.width, p.height, maximum, type == ToneMappingType::Balancer,
                                            logL, arena);
    if (!reducedLogs.empty()) groundLift = groundLiftOf(reducedLogs, kSurroundingsScale);
    // The filter's bordered strip copies, freed before the operators' peak.
    releaseFreedHeap();
  }
  switch (type) {
    case ToneMappingType::None:
      plainLevels(planes.lum, p.width, p.height, maximum, white);
      selectTables(p, false, false, false);
      break;
    case ToneMappingType::Balancer:
      histogramRange(p, maximum, planes.sample);
      p.intensity = toUnit(values.balancerStrength);
      p.light = kLightScale * toUnit(values.balancerLocalLighting);
      p.lumoffset *= kBalancerOffsetShare;
      selectTables(p, false, true, true);
      break;
    case ToneMappingType::Enhancer:
      p.intensity = toUnit(values.enhancerStrength);
      p.lumoffset = p.gamma = toUnit(values.enhancerFillLight);
      selectTables(p, true, true, true);
      break;
    case ToneMappingType::Compressor:
      histogramRange(p, maximum, planes.sample);
      p.intensity = toUnit(values.type == ToneMappingType::Compressor ? values.compressorStrength
                                                                      : values.balancerStrength);
      selectTables(p, true, false, false);
      break;
  }
  if (log) log(kToneMappingText, kStageToneMappingRun);
  if (type == ToneMappingType::Balancer) {
    balanceLevels(p, hdr, planes, groundLift, out);
  } else if (type == ToneMappingType::Enhancer) {
    prepareTransform(p, hdr, planes, out);
    // The halo step's side of the radiance is worked out while the operator runs: it is mostly
    // narrow work on a small copy, which takes the cores the operator leaves idle.
    auto halos = std::async(std::launch::async, [&] { return HaloFlattening(logL, haloScratch); });
    XDll(&p, nullptr);
    // The operator has read the luminance plane: the halo step keeps its levels there.
    HaloFlattening flattening = halos.get();
    flattening.apply(out, cv::Mat(p.height, p.width, CV_32F, planes.lum));
  } else if (type == ToneMappingType::Compressor) {
    compressLevels(p, hdr, planes, ratiosFirst, white * kLightFromWhite, out);
  } else {
    prepareTransform(p, hdr, planes, out, ratiosFirst);
    XDll(&p, nullptr);
  }
  if (type == ToneMappingType::Balancer || type == ToneMappingType::Enhancer) {
    // The detail step lifts the levels it sets, so that they are rounded once. The luminance and
    // ratio planes have served their turn.
    const WhiteLift lift = whiteLiftOf(out, hdr, white * kLightFromWhite);
    const int strength = type == ToneMappingType::Balancer ? values.balancerStrength : values.enhancerStrength;
    followRadianceDetail(out, hdr, maximum * kBlackShare, fineDetailOf(strength), std::span(first, 4 * n), lift);
  }
  releaseFreedHeap();
  return out;
}

}  // namespace Zal::hdr
