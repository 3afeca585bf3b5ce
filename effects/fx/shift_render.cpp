#include "fx/shift_render.h"

#include "pixel/pipelines/focus_fields.h"
#include "pixel/pipelines/linear_light.h"
#include "pt/image_checks.h"
#include "pt/numeric.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace faldrex {

namespace {

using Sample = std::uint16_t;
constexpr int kFullAmount = 32767;

int smallerSide(const IplImage& image) { return std::min(image.width, image.height); }

// Where dst lies in the state's picture, and the range of amounts its pixels may take.
struct Frame {
  bool hasRegion = false;
  int originX = 0, originY = 0;
  std::int64_t scale = 32768;  // state pixels per picture pixel, Q15
  int top = 0;                 // the most blurred level a pixel can reach
  int minAmount = 0, maxAmount = 0;
};

// withMinimum: with a region, the source is a reduced copy of the picture, so every pixel is blurred
// by at least about half a picture pixel to hide the enlargement.
Frame resolveFrame(const TiltShiftState& state, const IplImage& dst, const EffectRegion* region, float strength,
                   bool withMinimum) {
  Frame frame;
  const IplImage& base = *state.levels[0];
  int fullWidth = dst.width, fullHeight = dst.height;
  if (region) {
    frame.hasRegion = true;
    frame.originX = region->x;
    frame.originY = region->y;
    fullWidth = region->width;
    fullHeight = region->height;
    frame.scale =
        std::min((std::int64_t(base.width) << 15) / fullWidth, (std::int64_t(base.height) << 15) / fullHeight);
  }
  const int levels = int(state.levels.size());
  if (levels < 2) return frame;  // nothing to blur with: every amount is 0

  // The top level: the highest whose predecessor is still larger than the blur's reach.
  int k = 2;
  while (k < levels && 1.0f / strength < float(smallerSide(*state.levels[std::size_t(k - 1)]))) ++k;
  frame.top = k - 1;
  const float f = 1.0f / float(smallerSide(*state.levels[std::size_t(frame.top)]));
  // A negative or undefined strength blurs nothing.
  frame.maxAmount = std::clamp(truncSaturate(strength / f * 32768.0f), 0, kFullAmount);
  if (region && withMinimum)
    frame.minAmount = std::max(truncSaturate((1.0f / float(std::min(fullWidth, fullHeight))) * 32768.0f / f / 2.0f), 0);
  return frame;
}

// Composes every target pixel from the levels by its amount; target is dst-sized, or level 0
// itself, whose pixels are then read only at their own position before they are written.
template <class Amount>
void compose(const TiltShiftState& state, const Frame& frame, IplImage& target, Amount amount) {
  const bool inPlace = &target == state.levels[0].get();
  std::vector<int> columns(std::size_t(target.width));
  for (int x = 0; x < target.width; ++x) columns[std::size_t(x)] = int(((x + frame.originX) * frame.scale) >> 15);
  LevelRows levels;
  levels.top = frame.top;
  for (int k = 1; k <= frame.top; ++k) levels.plans[std::size_t(k)] = state.plans[std::size_t(k)].data();

  for (int y = 0; y < target.height; ++y) {
    const int sy = int(((y + frame.originY) * frame.scale) >> 15);
    for (int k = 0; k <= frame.top; ++k) levels.rows[std::size_t(k)] = linearRow(*state.levels[std::size_t(k)], sy);
    amount.beginRow(sy);
    Sample* out = linearRow(target, y);
    for (int x = 0; x < target.width; ++x, out += 3) {
      const int sx = columns[std::size_t(x)];
      // Raised to the minimum first, then lowered to the maximum, which wins where the two cross.
      const auto v =
          std::uint32_t(std::min<std::int64_t>(std::max<std::int64_t>(amount(sx), frame.minAmount), frame.maxAmount));
      mixLevels(levels, v, sx, out, inPlace);
    }
  }
}

// Renders with amount into dst: composed in a target of dst's size, or inside level 0 when the
// result may replace the state's sharp copy, then converted back to 8 bits.
template <class Amount>
void render(TiltShiftState& state, IplImage& dst, const Frame& frame, bool ownTarget, Amount amount) {
  IplImage* target = state.levels[0].get();
  ImagePtr own;
  const bool sharp = frame.maxAmount == 0 && frame.minAmount == 0 && !frame.hasRegion;
  if (!sharp) {
    if (ownTarget) {
      own = createImage(dst.width, dst.height, IPL_DEPTH_16U, 3);
      target = own.get();
    }
    compose(state, frame, *target, amount);
  }
  DelinearizeArgs args = makeNodeArgs_delinearize(target, state.returnTable);
  RegionRect whole;
  runPipeline_delinearize(args, &dst, pxRegionInit(whole, false));
}

bool ownTarget(const EffectRegion* region, bool preserve) { return preserve || region; }

// The band's width in pixels: an outer edge below the inner one lies at twice the inner one; a band
// without width (also both 0) is one pixel wide, a hard edge.
std::int64_t bandWidth(int inner, int outer) {
  const std::int64_t edge = outer < inner ? 2 * std::int64_t(inner) : outer;
  return std::max<std::int64_t>(edge - inner, 1);
}

struct FixedAmount {
  int value;
  void beginRow(int) {}
  std::int64_t operator()(int) const { return value; }
};

struct RoundAmount {
  int cx, cy;
  float k;  // amount per pixel of distance
  std::int64_t innerOffset;
  std::int64_t dy2 = 0;

  void beginRow(int sy) {
    const std::int64_t dy = std::int64_t(sy) - cy;
    dy2 = dy * dy;
  }
  std::int64_t operator()(int sx) const {
    const std::int64_t dx = std::int64_t(sx) - cx;
    const float d = std::sqrt(float(dx * dx + dy2));
    return truncSaturate(d * k) - innerOffset;
  }
};

struct LineAmount {
  ApLineFocus across;  // the distance from the line times the cosine factor, Q15
  int bits;            // bit length of the band's width
  std::int64_t q, innerOffset;

  void beginRow(int sy) { across.beginRow(sy); }
  std::int64_t operator()(int sx) const {
    const std::int64_t quarters = std::uint32_t(across.eval(sx)) >> 13;
    return ((quarters * q) >> (bits + 2)) - innerOffset;
  }
};

}  // namespace

bool shiftDestinationFits(const TiltShiftState& state, const IplImage* dst, const EffectRegion* region) {
  if (!isImage(dst, IPL_DEPTH_8U, 3)) return false;
  if (!region) return dst->width == state.levels[0]->width && dst->height == state.levels[0]->height;
  return region->width > 0 && region->height > 0 && region->x >= 0 && region->y >= 0 &&
         std::int64_t(region->x) + dst->width <= region->width &&
         std::int64_t(region->y) + dst->height <= region->height;
}

void renderShiftRound(TiltShiftState& state, IplImage& dst, float strength, int cx, int cy, int innerRadius,
                      int outerRadius, const EffectRegion* region, bool preserve) {
  const Frame frame = resolveFrame(state, dst, region, strength, true);
  const float k = float(frame.maxAmount) / float(bandWidth(innerRadius, outerRadius));
  render(state, dst, frame, ownTarget(region, preserve), RoundAmount{cx, cy, k, truncSaturate(float(innerRadius) * k)});
}

void renderShiftLine(TiltShiftState& state, IplImage& dst, float strength, int x1, int y1, int x2, int y2,
                     int innerDistance, int outerDistance, const EffectRegion* region, bool preserve) {
  const Frame frame = resolveFrame(state, dst, region, strength, true);
  LineAmount amount{};
  // With the offset 0 and a band of 1 the field's norm is the cosine factor itself. Two equal points
  // give no line to measure from: the blur is the same everywhere.
  if (!setApLineFocus(amount.across, x1, y1, x2, y2, 0, 1)) {
    render(state, dst, frame, ownTarget(region, preserve), FixedAmount{frame.maxAmount});
    return;
  }
  const std::int64_t width = bandWidth(innerDistance, outerDistance);
  amount.bits = std::bit_width(std::uint64_t(width));
  amount.q = (std::int64_t(frame.maxAmount) << amount.bits) / width;
  amount.innerOffset = (amount.q * innerDistance) >> amount.bits;
  render(state, dst, frame, ownTarget(region, preserve), amount);
}

void renderShiftBlur(TiltShiftState& state, IplImage& dst, float strength, const EffectRegion* region) {
  const Frame frame = resolveFrame(state, dst, region, strength, false);
  render(state, dst, frame, true, FixedAmount{frame.maxAmount});
}

}  // namespace faldrex
