#include "pt/map_renderer.h"

#include "pixel/core/pixel.h"
#include "pt/colour_lanes.h"
#include "pt/colour_memo.h"
#include "pt/colour_stage.h"
#include "pt/image_checks.h"
#include "pt/lens_falloff.h"
#include "pt/progress.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace faldrex {

namespace {

// Bits of the per-pixel flag word.
enum RenderBit : int {
  kResample = 1,
  kAberration = 2,
  kSixteenBit = 4,
  kGains = kRenderGains,
  kLens = 16,
  kTechnicolor = kRenderTechnicolor,
};

// Largest side of a resampled source: beyond it the Q15 coordinate limits leave 32 bits.
constexpr int kMaxResampledSide = 65536;

// a, b, tx, c, d, ty in Q15, from output pixel to source coordinates.
struct Matrix {
  std::int64_t a, b, tx, c, d, ty;
  std::int64_t x(int col, int row) const { return a * col + b * row + tx; }
  std::int64_t y(int col, int row) const { return c * col + d * row + ty; }
};

struct MapRenderState {
  int flags = 0;
  Matrix mainMatrix{32768, 0, 0, 0, 32768, 0};
  Matrix redMatrix{}, blueMatrix{};
  std::int64_t maxX = 0, maxY = 0;
  std::int64_t centreX = 0, centreY = 0;
  int blendWeight = 0;
  std::optional<LensFalloff> lens;
};

// The largest distance in whole pixels from the centre along one axis over the output frame: the
// coordinate is affine in column and row, so its extremes lie at the corners.
std::int64_t largestDistance(const Matrix& m, std::int64_t centre, int width, int height,
                             std::int64_t (Matrix::*axis)(int, int) const) {
  std::int64_t largest = 0;
  for (const int col : {0, width - 1})
    for (const int row : {0, height - 1}) largest = std::max(largest, std::abs(((m.*axis)(col, row) - centre) >> 15));
  return largest;
}

int saturate32(std::int64_t v) { return int(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }

// The channel's source coordinate becomes the centre plus (1 + k/32768) times its distance.
void scaleAboutCentre(Matrix& m, std::int64_t cx, std::int64_t cy, std::int64_t k) {
  m.a += (m.a * k) >> 15;
  m.b += (m.b * k) >> 15;
  m.c += (m.c * k) >> 15;
  m.d += (m.d * k) >> 15;
  m.tx += (m.tx * k - cx * k) >> 15;
  m.ty += (m.ty * k - cy * k) >> 15;
}

// Reads samples of the source, blended with the second source when there is one. Values come on
// the scale the bilinear read shifts by `shift`; `direct` turns one into Q15.
template <class Sample, bool Two>
struct PixelSource {
  static constexpr int shift = Two ? 15 : (sizeof(Sample) == 1 ? 8 : 16);
  // Whether a pixel is the three bytes of one source.
  static constexpr bool kBytePixels = !Two && sizeof(Sample) == 1;

  const char* data[2];
  std::ptrdiff_t step[2];
  int weight;
  int nextCol, nextRow;  // 1, or 0 for a source one pixel wide or high

  const Sample* row(int k, int r) const { return reinterpret_cast<const Sample*>(data[k] + step[k] * r); }

  int at(int col, int r, int ch) const {
    const int a = row(0, r)[3 * col + ch];
    if constexpr (!Two) {
      return a;
    } else {
      const int b = row(1, r)[3 * col + ch];
      return ((256 - weight) * a + weight * b) >> (sizeof(Sample) == 1 ? 1 : 9);
    }
  }

  static int direct(int v) {
    if constexpr (Two) return v;
    if constexpr (sizeof(Sample) == 1) return v << 7;
    return v >> 1;
  }
};

// Where a bilinear read at the source coordinate (x, y) in Q15 falls: the two columns and rows
// and the fractions towards the second of each.
struct Footprint {
  int ix, ix1, iy, iy1;
  std::int64_t fx, fy;
};

template <class Src>
[[gnu::always_inline]] inline Footprint footprint(const Src& src, const MapRenderState& s, std::int64_t x, std::int64_t y) {
  x = std::clamp<std::int64_t>(x, 0, s.maxX);
  y = std::clamp<std::int64_t>(y, 0, s.maxY);
  const int ix = int(x >> 15), iy = int(y >> 15);
  return {ix, ix + src.nextCol, iy, iy + src.nextRow, x & 32767, y & 32767};
}

template <class Src>
[[gnu::always_inline]] inline int bilinear(const Src& src, const Footprint& f, int ch) {
  const std::int64_t top = (src.at(f.ix1, f.iy, ch) * f.fx + src.at(f.ix, f.iy, ch) * (32768 - f.fx)) >> Src::shift;
  const std::int64_t bottom = (src.at(f.ix1, f.iy1, ch) * f.fx + src.at(f.ix, f.iy1, ch) * (32768 - f.fx)) >> Src::shift;
  return int((top * (32768 - f.fy) + bottom * f.fy) >> 15);
}

template <class Src>
[[gnu::always_inline]] inline int bilinear(const Src& src, const MapRenderState& s, std::int64_t x, std::int64_t y, int ch) {
  return bilinear(src, footprint(src, s, x, y), ch);
}

enum class Sampling { Direct, Bilinear, Aberration };

// Runs `step` on the channels 0, 1 and 2 written out one after the other: a loop, left rolled,
// keeps the pixel in memory and stalls on reading it back whole.
template <class Step>
[[gnu::always_inline]] inline void eachChannel(Step step) {
  step(0);
  step(1);
  step(2);
}

[[gnu::always_inline]] inline std::int64_t lensFactor(const MapRenderState& s, std::int64_t x, std::int64_t y) {
  return s.lens->factor((x - s.centreX) >> 15, (y - s.centreY) >> 15);
}

// Gains, lens fall-off, and the technicolor mix or the cap, on the pixel c = {R, G, B} sampled at
// the source coordinate (x, y).
[[gnu::always_inline]] inline void pixelSteps(const MapRenderState& s, const ColorMap& map, int (&c)[3], std::int64_t x, std::int64_t y) {
  if (s.flags & kGains)
    eachChannel([&](int k) { c[k] = saturate32((std::int64_t(c[k]) * map.gains[k]) >> 13); });
  if (s.flags & kLens) {
    const std::int64_t k = lensFactor(s, x, y);
    eachChannel([&](int ch) { c[ch] = saturate32((c[ch] * k) >> 15); });
  }
  if (s.flags & kTechnicolor) {
    const std::uint32_t r1 = std::min(std::uint32_t(c[0]), 32768u), g1 = std::min(std::uint32_t(c[1]), 32768u);
    const auto* t = map.technicolor;
    const auto mix = [&](std::uint32_t cr, std::uint32_t cg) {
      return int(32768u - (((32768u - ((r1 * cr) >> 15)) * (32768u - ((g1 * cg) >> 15))) >> 15));
    };
    c[0] = mix(std::uint32_t(t[0]), std::uint32_t(t[3]));
    c[1] = mix(std::uint32_t(t[1]), std::uint32_t(t[4]));
    c[2] = mix(std::uint32_t(t[2]), std::uint32_t(t[5]));
  } else {
    eachChannel([&](int k) { c[k] = std::min(c[k], 65535); });
  }
}

struct RenderJob {
  const MapRenderState& state;
  const ColorMap& map;
  const LumaCurve* curve;
  const IplImage* source;
  const IplImage* second;
  IplImage* destination;
  ProgressReport progress;
  const LaneStage* lanes;  // the steps' 8-lane form, when it serves this render
};

// The pixel (R, G, B) at the output position (col, row) and the source coordinate it was read at.
template <class Src, Sampling S>
[[gnu::always_inline]] inline void samplePixel(const Src& src, const MapRenderState& s, int col, int row, int (&c)[3],
                                               std::int64_t& x, std::int64_t& y) {
  if constexpr (S == Sampling::Direct) {
    eachChannel([&](int k) { c[k] = Src::direct(src.at(col, row, 2 - k)); });
    x = std::int64_t(col) << 15;
    y = std::int64_t(row) << 15;
  } else {
    x = s.mainMatrix.x(col, row);
    y = s.mainMatrix.y(col, row);
    if constexpr (S == Sampling::Bilinear) {
      const Footprint f = footprint(src, s, x, y);
      eachChannel([&](int k) { c[k] = bilinear(src, f, 2 - k); });
    } else {
      c[2] = bilinear(src, s, s.blueMatrix.x(col, row), s.blueMatrix.y(col, row), 0);
      c[0] = bilinear(src, s, s.redMatrix.x(col, row), s.redMatrix.y(col, row), 2);
      c[1] = bilinear(src, s, x, y, 1);
    }
  }
}

// One pixel through the scalar steps into `out` (B, G, R).
template <StageForm Form, class Src, Sampling S>
[[gnu::always_inline]] inline void renderPixel(const RenderJob& job, const Src& src, int col, int row, std::uint8_t* out) {
  int c[3];  // R, G, B
  std::int64_t x, y;
  samplePixel<Src, S>(src, job.state, col, row, c, x, y);
  pixelSteps(job.state, job.map, c, x, y);
  colourStage<Form>(job.map, job.curve, c[0], c[1], c[2]);
  // The colour stage leaves the values in 0..32767; the clamp only guards extreme settings.
  storePixel3(out, PixelQ15{c[0], c[1], c[2]});
}

// One output row eight pixels at a time through the lanes; pixels the lanes hand back take the
// scalar steps. Single 8-bit sources are read by the lanes straight from the row.
template <StageForm Form, class Src, Sampling S>
void renderRowInLanes(const RenderJob& job, const Src& src, int row, std::uint8_t* out) {
  constexpr bool kBytes = S == Sampling::Direct && Src::kBytePixels;
  const MapRenderState& s = job.state;
  const LaneStage& stage = *job.lanes;
  const int width = job.destination->width;
  PixelLanes lanes{};
  // The last block of a row, when shorter than the lanes, goes through these.
  std::uint8_t partialIn[3 * kLanes] = {}, partialOut[3 * kLanes];
  for (int col = 0; col < width; col += kLanes) {
    const int count = std::min(kLanes, width - col);
    const bool whole = count == kLanes;
    lanes.out = whole ? out + 3 * col : partialOut;
    if constexpr (kBytes) {
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(src.row(0, row)) + 3 * col;
      lanes.bytes = whole ? bytes : static_cast<const std::uint8_t*>(std::memcpy(partialIn, bytes, std::size_t(3 * count)));
    } else {
      for (int i = 0; i < count; ++i) {
        int c[3];
        std::int64_t x, y;
        samplePixel<Src, S>(src, s, col + i, row, c, x, y);
        eachChannel([&](int k) { lanes.in[k][i] = c[k]; });
      }
    }
    if (stage.lens == LaneLens::Tabulated) {
      lanes.lensX = std::int32_t(s.mainMatrix.x(col, row) - s.centreX);
      lanes.lensY = std::int32_t(s.mainMatrix.y(col, row) - s.centreY);
    } else if (stage.lens == LaneLens::Given) {
      for (int i = 0; i < count; ++i)
        lanes.lens[i] = int(std::clamp(lensFactor(s, s.mainMatrix.x(col + i, row), s.mainMatrix.y(col + i, row)),
                                       -kLaneLensLimit, kLaneLensLimit));
    }
    for (unsigned handedBack = runLanes(stage, lanes) & ((1u << count) - 1); handedBack; handedBack &= handedBack - 1) {
      const int i = std::countr_zero(handedBack);
      renderPixel<Form, Src, S>(job, src, col + i, row, lanes.out + 3 * i);
    }
    if (!whole) std::memcpy(out + 3 * col, partialOut, std::size_t(3 * count));
  }
}

// With a memo (8-bit direct reads only) each source colour goes through the steps once while it
// stays in the memo.
template <StageForm Form, class Src, Sampling S>
bool renderRows(const RenderJob& job, const Src& src, ColourMemo* memo = nullptr) {
  constexpr bool kMemo = S == Sampling::Direct && Src::kBytePixels;
  IplImage* dst = job.destination;
  job.progress.startPass(dst->height);
  for (int row = 0; row < dst->height; ++row) {
    if (!job.progress.enterRow(row)) return false;
    auto* out = reinterpret_cast<std::uint8_t*>(dst->imageData + std::ptrdiff_t(dst->widthStep) * row);
    if (job.lanes) {
      renderRowInLanes<Form, Src, S>(job, src, row, out);
      continue;
    }
    for (int col = 0; col < dst->width; ++col, out += 3) {
      std::uint32_t colour = 0;
      if (kMemo && memo) {
        colour = ColourMemo::pack(reinterpret_cast<const std::uint8_t*>(src.row(0, row)) + 3 * col);
        if (memo->find(colour, out)) continue;
      }
      renderPixel<Form, Src, S>(job, src, col, row, out);
      if (kMemo && memo) memo->keep(colour, out);
    }
  }
  return true;
}

template <StageForm Form, class Sample, bool Two>
bool renderWithSource(const RenderJob& job) {
  const IplImage* a = job.source;
  const IplImage* b = Two ? job.second : job.source;
  const PixelSource<Sample, Two> src{{a->imageData, b->imageData},
                                     {a->widthStep, b->widthStep},
                                     job.state.blendWeight,
                                     a->width > 1 ? 1 : 0,
                                     a->height > 1 ? 1 : 0};
  const int flags = job.state.flags;
  if (!(flags & kResample)) {
    // The plain form is cheaper than a look-up, a small render does not repay filling the memo, and
    // the lanes take a pixel in less time than the memo.
    if constexpr (Form != StageForm::Plain && decltype(src)::kBytePixels) {
      const auto pixels = std::int64_t(job.destination->width) * job.destination->height;
      if (!job.lanes && !(flags & kLens) && pixels >= ColourMemo::kEntries) {
        ColourMemo memo;
        return renderRows<Form, decltype(src), Sampling::Direct>(job, src, &memo);
      }
    }
    return renderRows<Form, decltype(src), Sampling::Direct>(job, src);
  }
  if (!(flags & kAberration)) return renderRows<Form, decltype(src), Sampling::Bilinear>(job, src);
  return renderRows<Form, decltype(src), Sampling::Aberration>(job, src);
}

template <StageForm Form>
bool renderForm(const RenderJob& job, bool two) {
  const bool sixteen = job.state.flags & kSixteenBit;
  if (sixteen)
    return two ? renderWithSource<Form, std::uint16_t, true>(job) : renderWithSource<Form, std::uint16_t, false>(job);
  return two ? renderWithSource<Form, std::uint8_t, true>(job) : renderWithSource<Form, std::uint8_t, false>(job);
}

bool sameKind(const IplImage* a, const IplImage* b) {
  return cvGetElemType(a) == cvGetElemType(b) && a->width == b->width && a->height == b->height;
}

}  // namespace

bool applyMap(const IplImage* source, const IplImage* secondSource, IplImage* destination, const ColorMap& map,
              const Transform* transform, PtProgress* progress) {
  if (!isImage(source, IPL_DEPTH_8U, 3) && !isImage(source, IPL_DEPTH_16U, 3)) return false;
  if (!isImage(destination, IPL_DEPTH_8U, 3)) return false;
  if (secondSource && (!isImage(secondSource, 0, 3) || !sameKind(source, secondSource))) return false;

  MapRenderState s;
  s.flags = map.renderFlags & (kGains | kTechnicolor);
  if (source->depth == IPL_DEPTH_16U) s.flags |= kSixteenBit;
  s.maxX = (std::int64_t(source->width) - 1) * 32768 - 1;
  s.maxY = (std::int64_t(source->height) - 1) * 32768 - 1;
  // A source one pixel wide or high is read at its only column or row.
  s.maxX = std::max<std::int64_t>(s.maxX, 0);
  s.maxY = std::max<std::int64_t>(s.maxY, 0);
  std::int64_t frameW = source->width, frameH = source->height;
  if (transform) {
    frameW = transform->width;
    frameH = transform->height;
    s.flags |= kResample;
    const std::int64_t ox = std::int64_t(transform->x) * 32768, oy = std::int64_t(transform->y) * 32768;
    s.centreX = frameW * 32768 / 2 - ox;
    s.centreY = frameH * 32768 / 2 - oy;
    s.mainMatrix = {transform->a, transform->b, transform->tx - ox, transform->c, transform->d, transform->ty - oy};
  } else {
    s.centreX = frameW * 32768 / 2;
    s.centreY = frameH * 32768 / 2;
  }
  if (map.lensAmount != 0) {
    s.flags |= kLens;
    s.lens.emplace(std::clamp(map.lensAmount, -100, 100), map.lensSize, frameW, frameH);
    s.lens->tabulate(largestDistance(s.mainMatrix, s.centreX, destination->width, destination->height, &Matrix::x),
                     largestDistance(s.mainMatrix, s.centreY, destination->width, destination->height, &Matrix::y));
  }
  if (map.aberrationRed != 0 || map.aberrationBlue != 0) {
    s.flags |= kResample | kAberration;
    s.redMatrix = s.blueMatrix = s.mainMatrix;
    const auto k = [](int amount) { return std::int64_t(std::clamp(amount, -65535, 65535)) * 32768 / 50000; };
    scaleAboutCentre(s.redMatrix, s.centreX, s.centreY, k(map.aberrationRed));
    scaleAboutCentre(s.blueMatrix, s.centreX, s.centreY, k(map.aberrationBlue));
  }
  int variant = map.mapFlags & 7;
  if (variant & kMapBlend) s.blendWeight = std::clamp(map.blendAmount, 0, 100) * 256 / 100;
  if (!secondSource) variant &= ~kMapBlend;

  if (s.flags & kResample) {
    if (source->width > kMaxResampledSide || source->height > kMaxResampledSide) return false;
  } else if (destination->width > source->width || destination->height > source->height) {
    return false;
  }

  std::unique_ptr<LumaCurve> curve;
  if (variant & kMapCurve) curve = std::make_unique<LumaCurve>(map);
  const auto form = StageForm(variant & 3);
  const RenderLens lens{s.lens ? &*s.lens : nullptr, s.mainMatrix.a, s.mainMatrix.c};
  const std::optional<LaneStage> lanes = laneStage(map, curve.get(), form, s.flags & kGains, s.flags & kTechnicolor, s.lens ? &lens : nullptr);
  const RenderJob job{s, map, curve.get(), source, secondSource, destination, ProgressReport(progress), lanes ? &*lanes : nullptr};
  const bool two = variant & kMapBlend;
  switch (form) {
    case StageForm::Plain: return renderForm<StageForm::Plain>(job, two);
    case StageForm::Curve: return renderForm<StageForm::Curve>(job, two);
    case StageForm::HueTable: return renderForm<StageForm::HueTable>(job, two);
    default: return renderForm<StageForm::CurveAndHueTable>(job, two);
  }
}

}  // namespace faldrex
