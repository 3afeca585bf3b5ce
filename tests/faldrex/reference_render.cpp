/*
 * Computes colour-map renders and a blur-based sharpen pixel by pixel, keeping no state between
 * calls. A map render reads each sample into Q15, applies gains and lens, then the technicolor mix
 * or a cap, and hands the pixel to the colour stage before storing bytes. That stage splits a
 * pixel into lightness L and three differences from it, adjusts both, fits them into 0..32767 and
 * turns the hue last. Shifts and divisions truncate, so reordering them changes output bytes.
 */
#include "reference_render.h"

#include "pt/smooth_filter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace faldrex::testing {
namespace {

using i64 = std::int64_t;

i64 capacity(i64 v) { return (38390 - v) * v + 4913920; }

// 32640 is 255 << 7, 8-bit white in Q15, and reaches the last entry; higher levels are held there,
// as 32767 would give index 1026.
i64 curveLookup(const ColorMap& map, i64 v) {
  const i64 index = v * 1023 / 32640;
  return i64(index > 1023 ? map.curve[1023] : map.curve[index]) * 32640 / 1023;
}

i64 table(const std::int32_t* row, int s1, int s2, i64 w1, i64 w2) { return (w1 * row[s1] + w2 * row[s2]) / (w1 + w2); }

int saturate32(i64 v) { return int(std::clamp<i64>(v, INT32_MIN, INT32_MAX)); }

// A turn is 3600 steps, a sector 600. Values stay tied to their slots, so the max slot may end up
// holding the smallest. Odd parity runs round the circle the other way, hence the mirrored angle:
// pure red is odd with green in the min slot, so 1200 becomes 2400, case 4, and the peak moves to
// green.
void rotateHue(i64 hue, i64& max, i64& mid, i64& min, bool odd) {
  if (odd) {
    hue %= 3600;
    if (hue != 0) hue = 3600 - hue;
  }
  const i64 range = max - min;
  if (range == 0) return;
  const i64 h = (hue + (mid - min) * 600 / range + 3600) % 3600;
  // The remainder keeps its sign, so with even parity a sum still negative after adding 3600 can
  // end here, leaving the pixel unrotated.
  if (h < 0) return;
  const i64 f = h % 600, oldMax = max, oldMin = min;
  const auto g = [&](i64 t) { return oldMin + range * t / 600; };
  switch (h / 600) {
    case 0: mid = g(f); break;
    case 1: max = g(600 - f), mid = oldMax; break;
    case 2: max = oldMin, mid = oldMax, min = g(f); break;
    case 3: max = oldMin, mid = g(600 - f), min = oldMax; break;
    case 4: max = g(f), mid = oldMin, min = oldMax; break;
    default: mid = oldMin, min = g(600 - f); break;
  }
}

}  // namespace

void referenceColourStage(const ColorMap& map, int form, int& R, int& G, int& B) {
  i64 c[3] = {R, G, B};
  i64 L = (9798 * c[0] + 19234 * c[1] + 3736 * c[2]) >> 15;
  // Slots (max, mid, min), parity, and the hue-sector entries of the lower and upper half.
  int mx, md, mn, s[4];
  bool odd;
  if (G <= B) {
    if (G <= R) {
      if (B <= R) mx = 0, md = 2, mn = 1, odd = true, s[0] = 11, s[1] = 0, s[2] = 10, s[3] = 11;
      else mx = 2, md = 0, mn = 1, odd = false, s[0] = 9, s[1] = 8, s[2] = 10, s[3] = 9;
    } else {
      mx = 2, md = 1, mn = 0, odd = true, s[0] = 7, s[1] = 8, s[2] = 6, s[3] = 7;
    }
  } else if (R <= G) {
    if (R <= B) mx = 1, md = 2, mn = 0, odd = false, s[0] = 5, s[1] = 4, s[2] = 6, s[3] = 5;
    else mx = 1, md = 0, mn = 2, odd = true, s[0] = 3, s[1] = 4, s[2] = 2, s[3] = 3;
  } else {
    mx = 0, md = 1, mn = 2, odd = false, s[0] = 1, s[1] = 0, s[2] = 2, s[3] = 1;
  }
  i64 dMax = c[mx] - L, dMid = c[md] - L, dMin = c[mn] - L;
  int hue = map.hueRotation;  // wraps like the library's 32-bit sum
  if (form == 0) {
    if (L > 32767 || L < 0) {
      L = L > 32767 ? 32767 : 0;
      dMax = dMid = dMin = 0;
    } else {
      dMax = (map.saturation * dMax) >> 8;
      dMid = (map.saturation * dMid) >> 8;
      dMin = (map.saturation * dMin) >> 8;
    }
  } else {
    // Each branch keeps den above zero. q must be taken before the curve moves L, because it
    // stands for the capacity at the old lightness and F for the new one.
    i64 den;
    if (L <= 0) {
      den = (256 - L) * 127;
      L = 0;
    } else if (38390 - L <= 5623) {
      den = (5879 - (38390 - L)) * 4915;
      L = 32767;
    } else {
      den = (((L * (38390 - L) + 4913920) >> 7) * 109) >> 7;
    }
    const i64 q = (i64(1) << 28) / den;
    if (form & 1) L = curveLookup(map, L);
    i64 tableSaturation = 256;
    if (form & 2 && dMax != 0) {
      const i64 m = (dMax + dMin) >> 1;
      const bool low = dMid <= m;
      // s[0] and s[3] name the same entry, reached from either half when the middle value sits at
      // m, so the blend has no jump there.
      const int s1 = low ? s[0] : s[2], s2 = low ? s[1] : s[3];
      const i64 w1 = low ? dMid - dMin : dMid - m, w2 = low ? m - dMid : dMax - dMid;
      // A spread of one step can leave no weight: channels 1, 0, 0 give m = 0 and both weights
      // zero, so the tables are skipped.
      if (w1 + w2 != 0) {
        const i64 light = table(map.hueLightness, s1, s2, w1, w2);
        hue = int(std::uint32_t(hue) + std::uint32_t(table(map.hueOffsets, s1, s2, w1, w2)));
        if (form == 2) {
          L = int(L + (((dMax - dMin) * light) >> 15));
        } else {
          const i64 u = ((L * (32767 - L)) * q) >> 18;
          L = int(L + ((light * (((dMax - dMin) * u) >> 15)) >> 15));
        }
        L = std::clamp<i64>(L, 0, 32767);
        tableSaturation = table(map.hueSaturations, s1, s2, w1, w2);
      }
    }
    // With L unchanged and saturation 256 the scaling is nearly neutral: for L = 16384, den and F
    // are both 2431345, q is 110 and f2 is 32647, just under the 32768 that means one.
    i64 F = (capacity(L) * 109 * map.saturation) >> 22;
    if (form & 2) F = (F * tableSaturation) >> 8;
    const i64 f2 = (F * q) >> 13;
    dMax = (dMax * f2) >> 15;
    dMid = (dMid * f2) >> 15;
    dMin = (dMin * f2) >> 15;
  }
  // One ratio for all three differences keeps L and the hue: L = 30000 with 5000, 1000, -2000
  // leaves room for 2767, giving 2767, 553, -1106.
  if (L + dMax > 32767) {
    const i64 sc = 32767 - L;
    dMid = dMid * sc / dMax;
    dMin = dMin * sc / dMax;
    dMax = sc;
  }
  i64 max, mid, min;
  // With L at least 0, -dMin is positive and larger than L, so this only shrinks and cannot undo
  // the upper fit.
  if (L + dMin < 0) {
    max = dMax * L / -dMin + L;
    mid = dMid * L / -dMin + L;
    min = 0;
  } else {
    max = L + dMax, mid = L + dMid, min = L + dMin;
  }
  if (hue != 0) rotateHue(hue, max, mid, min, odd);
  c[mx] = max, c[md] = mid, c[mn] = min;
  R = int(c[0]), G = int(c[1]), B = int(c[2]);
}

void referenceApplyMap(const IplImage* source, const IplImage* second, IplImage* destination, const ColorMap& map,
                       const Transform* transform) {
  const bool sixteen = source->depth == IPL_DEPTH_16U;
  const bool two = second && (map.mapFlags & kMapBlend);
  const i64 weight = std::clamp(map.blendAmount, 0, 100) * 256 / 100;
  const auto sample = [&](const IplImage* image, i64 x, i64 y, int ch) -> i64 {
    const char* row = image->imageData + std::ptrdiff_t(image->widthStep) * y;
    return sixteen ? reinterpret_cast<const std::uint16_t*>(row)[3 * x + ch] : reinterpret_cast<const std::uint8_t*>(row)[3 * x + ch];
  };
  // A source sample, blended with the second source when there is one.
  const auto read = [&](i64 x, i64 y, int ch) -> i64 {
    const i64 a = sample(source, x, y, ch);
    // Shifting by 1 or 9 instead of 8 leaves the blend in Q15: 8-bit 255 becomes 32640, 16-bit
    // 65535 becomes 32767. The later shift of 15 then removes only the interpolation weight.
    return two ? ((256 - weight) * a + weight * sample(second, x, y, ch)) >> (sixteen ? 9 : 1) : a;
  };
  const int shift = two ? 15 : (sixteen ? 16 : 8);
  const i64 srcW = source->width, srcH = source->height;
  const i64 W = transform ? transform->width : srcW, H = transform ? transform->height : srcH;
  const i64 ox = transform ? i64(transform->x) * 32768 : 0, oy = transform ? i64(transform->y) * 32768 : 0;
  const i64 centreX = W * 32768 / 2 - ox, centreY = H * 32768 / 2 - oy;
  const int amount = std::clamp(map.lensAmount, -100, 100);
  const i64 strength = std::abs(amount) * 256 / 100;
  const double radius = double(std::max(W, H)) * std::pow(2.0, map.lensSize * 0.01);
  // The limits keep radius2 between 1 and 2^30, so neither the divisor nor inverse can be zero.
  const i64 r = std::isnan(radius) ? 1 : i64(std::clamp(radius, 1.0, 32768.0));
  const i64 radius2 = r * r, inverse = (i64(1) << 30) / radius2;
  for (int y = 0; y < destination->height; ++y)
    for (int x = 0; x < destination->width; ++x) {
      int c[3];
      i64 sx = i64(x) << 15, sy = i64(y) << 15;
      if (transform) {
        sx = i64(transform->a) * x + i64(transform->b) * y + transform->tx - ox;
        sy = i64(transform->c) * x + i64(transform->d) * y + transform->ty - oy;
        // Stopping one step short of the last sample keeps x0 + 1 inside: width 4 allows at most
        // 98303, so x0 = 2 and fx = 32767. The lens still uses the unclamped sx and sy.
        const i64 px = std::clamp<i64>(sx, 0, std::max<i64>((srcW - 1) * 32768 - 1, 0));
        const i64 py = std::clamp<i64>(sy, 0, std::max<i64>((srcH - 1) * 32768 - 1, 0));
        const i64 x0 = px >> 15, y0 = py >> 15, fx = px & 32767, fy = py & 32767;
        const i64 x1 = std::min(x0 + 1, srcW - 1), y1 = std::min(y0 + 1, srcH - 1);
        for (int k = 0; k < 3; ++k) {
          const i64 top = (read(x1, y0, 2 - k) * fx + read(x0, y0, 2 - k) * (32768 - fx)) >> shift;
          const i64 bottom = (read(x1, y1, 2 - k) * fx + read(x0, y1, 2 - k) * (32768 - fx)) >> shift;
          c[k] = int((top * (32768 - fy) + bottom * fy) >> 15);
        }
      } else {
        for (int k = 0; k < 3; ++k) {
          const i64 v = read(x, y, 2 - k);
          c[k] = int(two ? v : (sixteen ? v >> 1 : v << 7));
        }
      }
      if (map.renderFlags & kRenderGains)
        for (int k = 0; k < 3; ++k) c[k] = saturate32((i64(c[k]) * map.gains[k]) >> 13);
      if (amount != 0) {
        const i64 dx = (sx - centreX) >> 15, dy = (sy - centreY) >> 15;
        // For r = 1024, t starts at 4096 in the centre and 8192 at distance r; squaring makes that
        // 32768 and 131072, one and four in Q15. A negative amount takes the reciprocal. k mixes
        // the result with one by strength, so amount 50 gives 81920 at r.
        i64 t = std::min<i64>(((radius2 + dx * dx + dy * dy) * inverse) >> 18, 1 << 24);
        t = (t * t) >> 9;
        if (amount < 0) t = (i64(1) << 30) / t;
        const i64 k = ((t - 32768) * strength + (1 << 23)) >> 8;
        for (int& v : c) v = saturate32((v * k) >> 15);
      }
      // Blue is rebuilt from red and green alone. Multiplying complements makes terms of 16384 and
      // 16384 give 24576, not their sum.
      if (map.renderFlags & kRenderTechnicolor) {
        const std::uint32_t r1 = std::min(std::uint32_t(c[0]), 32768u), g1 = std::min(std::uint32_t(c[1]), 32768u);
        const auto mix = [&](std::uint32_t cr, std::uint32_t cg) {
          return int(32768u - (((32768u - ((r1 * cr) >> 15)) * (32768u - ((g1 * cg) >> 15))) >> 15));
        };
        const auto* t = map.technicolor;
        c[0] = mix(std::uint32_t(t[0]), std::uint32_t(t[3]));
        c[1] = mix(std::uint32_t(t[1]), std::uint32_t(t[4]));
        c[2] = mix(std::uint32_t(t[2]), std::uint32_t(t[5]));
      } else {
        for (int& v : c) v = std::min(v, 65535);
      }
      referenceColourStage(map, map.mapFlags & 3, c[0], c[1], c[2]);
      auto* out = reinterpret_cast<std::uint8_t*>(destination->imageData + std::ptrdiff_t(destination->widthStep) * y) + 3 * x;
      for (int k = 0; k < 3; ++k) out[k] = std::uint8_t(std::clamp(c[2 - k], 0, 32767) >> 7);
    }
}

// The destination must already hold an image, since its own bytes are adjusted. The blur is
// complete before the first write, so both arguments may be one image.
void referenceSmoothFilter(const IplImage* source, IplImage* destination, double radius, int amount, int threshold) {
  const int half = smoothKernelHalf(radius), width = source->width, height = source->height;
  std::vector<int> w(2 * half + 1);
  smoothKernelWeights(radius, half, w.data());
  // Repeats the edge sample: for n = 3, -1 reads 0 and 3 reads 2. The period covers kernels wider
  // than the image.
  const auto reflect = [](int i, int n) {
    const int period = 2 * n;
    const int m = ((i % period) + period) % period;
    return m < n ? m : period - 1 - m;
  };
  const auto byteAt = [](const IplImage* image, int x, int y, int ch) -> std::uint8_t& {
    return reinterpret_cast<std::uint8_t*>(image->imageData + std::ptrdiff_t(image->widthStep) * y)[3 * x + ch];
  };
  const auto toByte = [](int sum) { return std::clamp(sum >> 15, 0, 255); };
  std::vector<int> across(std::size_t(width) * height * 3), blur(across.size());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int ch = 0; ch < 3; ++ch) {
        int sum = 0;
        for (int d = -half; d <= half; ++d) sum += w[d + half] * byteAt(source, reflect(x + d, width), y, ch);
        across[(std::size_t(y) * width + x) * 3 + ch] = toByte(sum);
      }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int ch = 0; ch < 3; ++ch) {
        int sum = 0;
        for (int d = -half; d <= half; ++d) sum += w[d + half] * across[(std::size_t(reflect(y + d, height)) * width + x) * 3 + ch];
        blur[(std::size_t(y) * width + x) * 3 + ch] = toByte(sum);
      }
  threshold = std::max(threshold, 0);
  // A positive amount makes f negative, pushing bytes away from the blur: amount 100 and threshold
  // 0 give -32768, so 100 over a blur of 90 becomes 110. A higher threshold enlarges f, offsetting
  // what it subtracts from d.
  const i64 f = i64(std::clamp(-(amount / 100.0) * 32768 * 256 / (256 - threshold), -1e12, 1e12));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int ch = 0; ch < 3; ++ch) {
        std::uint8_t& v = byteAt(destination, x, y, ch);
        int d = blur[(std::size_t(y) * width + x) * 3 + ch] - v;
        d = d > 0 ? std::max(d - threshold, 0) : std::min(d + threshold, 0);
        v = std::uint8_t(std::clamp<i64>(v + ((d * f) >> 15), 0, 255));
      }
}

}  // namespace faldrex::testing
