// The AVX2 form of runLanes. Only this file's own functions use AVX2 (through the target
// attribute, not a compiler switch), so nothing shared is ever built for it by accident.
#include "pt/colour_lanes.h"

#include <immintrin.h>

#include <bit>

namespace faldrex {

namespace {

#define LANE_FN [[gnu::target("avx2,fma"), gnu::always_inline]] inline

using V = __m256i;

LANE_FN V splat(int v) { return _mm256_set1_epi32(v); }
LANE_FN V load(const std::int32_t* p) { return _mm256_load_si256(reinterpret_cast<const V*>(p)); }
LANE_FN V add(V a, V b) { return _mm256_add_epi32(a, b); }
LANE_FN V sub(V a, V b) { return _mm256_sub_epi32(a, b); }
LANE_FN V mul(V a, V b) { return _mm256_mullo_epi32(a, b); }
LANE_FN V eq(V a, V b) { return _mm256_cmpeq_epi32(a, b); }
LANE_FN V gt(V a, V b) { return _mm256_cmpgt_epi32(a, b); }
LANE_FN V orV(V a, V b) { return _mm256_or_si256(a, b); }
LANE_FN V andV(V a, V b) { return _mm256_and_si256(a, b); }
LANE_FN V andNot(V a, V b) { return _mm256_andnot_si256(a, b); }  // ~a & b
// b where the mask is set, else a.
LANE_FN V pick(V mask, V b, V a) { return _mm256_blendv_epi8(a, b, mask); }
LANE_FN V gather(const std::int32_t* table, V index) { return _mm256_i32gather_epi32(table, index, 4); }
LANE_FN V clampV(V v, int lo, int hi) { return _mm256_min_epi32(_mm256_max_epi32(v, splat(lo)), splat(hi)); }

// (a * b) >> S in 64 bits, for results that fit 32 bits: the low half of the shifted product is
// the same for a logical and an arithmetic shift.
template <int S>
LANE_FN V mulShift(V a, V b) {
  const V even = _mm256_srli_epi64(_mm256_mul_epi32(a, b), S);
  const V odd = _mm256_slli_epi64(_mm256_mul_epi32(_mm256_srli_epi64(a, 32), _mm256_srli_epi64(b, 32)), 32 - S);
  return _mm256_blend_epi32(even, odd, 0xAA);
}

// Exact n / d for 0 <= n, 1 <= d < 2^24, n + d < 2^31 and n / d < 2^22, by multiplying with the
// rounded reciprocal `inverse` of d: the estimate is off by at most one, and the remainder says which way.
LANE_FN V quotient(V n, V d, __m256 inverse) {
  V q = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(n), inverse));
  const V r = sub(n, mul(q, d));
  q = add(q, _mm256_srai_epi32(r, 31));  // remainder negative: one less
  return sub(q, gt(r, sub(d, splat(1))));  // remainder d or more: one more
}

LANE_FN __m256 inverseOf(V d) { return _mm256_div_ps(_mm256_set1_ps(1.0f), _mm256_cvtepi32_ps(d)); }

// Truncating signed n / d under the same bounds on |n|.
LANE_FN V signedQuotient(V n, V d, __m256 inverse) { return _mm256_sign_epi32(quotient(_mm256_abs_epi32(n), d, inverse), n); }

// floor(n / D) for 0 <= n < 2^N, as the high part of n times m = ceil(2^k / D), k = N + ceil(log2 D):
// then n m / 2^k exceeds n / D by less than 2^(N - k) <= 1 / D, too little to reach the next whole number.
template <std::uint32_t D, int N>
LANE_FN V divideBy(V n) {
  constexpr int k = N + std::bit_width(D - 1);
  constexpr std::uint64_t m = ((std::uint64_t(1) << k) + D - 1) / D;
  static_assert(D >= 2 && N <= 30 && m < (std::uint64_t(1) << 32));
  const V mv = _mm256_set1_epi64x(std::int64_t(m));
  const V even = _mm256_srli_epi64(_mm256_mul_epu32(n, mv), k);
  const V oddProduct = _mm256_mul_epu32(_mm256_srli_epi64(n, 32), mv);
  // The odd lanes' quotients land in the upper half of each 64-bit product's lane.
  V odd;
  if constexpr (k >= 32) {
    odd = _mm256_srli_epi64(oddProduct, k - 32);
  } else {
    odd = _mm256_slli_epi64(oddProduct, 32 - k);
  }
  return _mm256_blend_epi32(even, odd, 0xAA);
}

// The truncating remainder of n by D for |n| < 2^N.
template <std::uint32_t D, int N>
LANE_FN V remainderBy(V n) {
  const V magnitude = _mm256_abs_epi32(n);
  return _mm256_sign_epi32(sub(magnitude, mul(divideBy<D, N>(magnitude), splat(int(D)))), n);
}

// (a * b) >> S for unsigned a and b with a result that fits 32 bits.
template <int S>
LANE_FN V mulShiftUnsigned(V a, V b) {
  const V even = _mm256_srli_epi64(_mm256_mul_epu32(a, b), S);
  const V odd = _mm256_slli_epi64(_mm256_mul_epu32(_mm256_srli_epi64(a, 32), _mm256_srli_epi64(b, 32)), 32 - S);
  return _mm256_blend_epi32(even, odd, 0xAA);
}

// Byte `offset` of each of the four 3-byte pixels in either half, as four values.
LANE_FN V bytesAt(V halves, char offset) {
  const __m128i pick = _mm_setr_epi8(offset, -1, -1, -1, char(offset + 3), -1, -1, -1, char(offset + 6), -1, -1, -1,
                                     char(offset + 9), -1, -1, -1);
  return _mm256_shuffle_epi8(halves, _mm256_broadcastsi128_si256(pick));
}

// Eight B, G, R byte pixels (24 bytes, nothing read beyond them) as R, G, B values 0..255.
LANE_FN void loadBytes(const std::uint8_t* p, V& r, V& g, V& b) {
  const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i last = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 16));
  // Pixels 0..3 (bytes 0..11) into the lower half, pixels 4..7 (bytes 12..23) into the upper.
  const V halves = _mm256_permutevar8x32_epi32(_mm256_inserti128_si256(_mm256_castsi128_si256(first), last, 1),
                                               _mm256_setr_epi32(0, 1, 2, 2, 3, 4, 5, 5));
  b = bytesAt(halves, 0);
  g = bytesAt(halves, 1);
  r = bytesAt(halves, 2);
}

// R, G, B values 0..255 stored as eight B, G, R byte pixels (24 bytes, nothing written beyond them).
LANE_FN void storeBytes(std::uint8_t* p, V r, V g, V b) {
  const V pixels = orV(orV(b, _mm256_slli_epi32(g, 8)), _mm256_slli_epi32(r, 16));
  const __m128i pack = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  const V packed = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(pixels, _mm256_broadcastsi128_si256(pack)),
                                               _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm256_castsi256_si128(packed));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(p + 16), _mm256_extracti128_si256(packed, 1));
}

// The byte of a Q15 value as storePixel3 makes it.
LANE_FN V toByte(V v) { return _mm256_srli_epi32(clampV(v, 0, 32767), 7); }

// stage::chromaScale(L).quotient for 0 <= L < 2^16.
LANE_FN V chromaQuotient(V L) {
  const V capacityDen = _mm256_srai_epi32(mul(_mm256_srai_epi32(add(mul(L, sub(splat(38390), L)), splat(4913920)), 7), splat(109)), 7);
  V den = pick(gt(L, splat(32766)), mul(sub(L, splat(32511)), splat(4915)), capacityDen);
  den = pick(eq(L, splat(0)), splat(256 * 127), den);
  return quotient(splat(1 << 28), den, inverseOf(den));
}

// The lens factor of each lane from its distance to the lens centre; lanes whose term falls outside
// the table escape.
LANE_FN V lensFactors(const LaneStage& st, const PixelLanes& px, V& escape) {
  const LensLanes& table = *st.lensTable;
  const V lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const V dx = _mm256_srai_epi32(add(splat(px.lensX), mul(lane, splat(st.lensStepX))), 15);
  const V dy = _mm256_srai_epi32(add(splat(px.lensY), mul(lane, splat(st.lensStepY))), 15);
  const V sum = add(add(mul(dx, dx), mul(dy, dy)), splat(table.radius2));
  const V index = sub(mulShiftUnsigned<18>(sum, splat(table.inverse)), splat(table.base));
  const V inTable = _mm256_min_epu32(index, splat(int(table.factors.size()) - 1));
  escape = orV(escape, andNot(eq(inTable, index), splat(-1)));
  return gather(table.factors.data(), inTable);
}

// Entry `index` (0..7) of an eight-entry table, per lane.
LANE_FN V lookup8(const std::int32_t* table, V index) { return _mm256_permutevar8x32_epi32(load(table), index); }
LANE_FN bool any(V mask) { return !_mm256_testz_si256(mask, mask); }

LANE_FN V slotValue(V slot, V r, V g, V b) { return pick(eq(slot, splat(2)), b, pick(eq(slot, splat(1)), g, r)); }

// The value channel `channel` receives from the max, mid and min slots.
LANE_FN V channelValue(int channel, V maxSlot, V midSlot, V max, V mid, V min) {
  const V c = splat(channel);
  return pick(eq(maxSlot, c), max, pick(eq(midSlot, c), mid, min));
}

// The technicolor mix of one channel, in the unsigned 32-bit arithmetic of the scalar form.
LANE_FN V technicolorMix(V r1, V g1, int cr, int cg) {
  const V unit = splat(32768);
  const V a = sub(unit, _mm256_srli_epi32(mul(r1, splat(cr)), 15));
  const V c = sub(unit, _mm256_srli_epi32(mul(g1, splat(cg)), 15));
  return sub(unit, _mm256_srli_epi32(mul(a, c), 15));
}

// A hue-sector row interpolated between its two entries nearest to the pixel's hue (the lower or
// upper half of the ordering's range) with the weights w1 and w2.
LANE_FN V sectorMean(const std::int32_t (&row)[4][kLanes], V ordering, V low, V w1, V w2, V divisor, __m256 inverse) {
  const V e1 = pick(low, lookup8(row[0], ordering), lookup8(row[2], ordering));
  const V e2 = pick(low, lookup8(row[1], ordering), lookup8(row[3], ordering));
  return signedQuotient(add(mul(w1, e1), mul(w2, e2)), divisor, inverse);
}

// stage::rotateHue on the lanes where `hue` is not 0, for |hue| < 2^21 and max, mid, min in 0..32767.
LANE_FN void rotateHue(V hue, V odd, V& max, V& mid, V& min) {
  const V range = sub(max, min);
  V rotate = andNot(orV(eq(hue, splat(0)), eq(range, splat(0))), splat(-1));
  if (!any(rotate)) return;
  const V wrapped = remainderBy<3600, 21>(hue);
  hue = pick(odd, andNot(eq(wrapped, splat(0)), sub(splat(3600), wrapped)), hue);
  // h = (start + offset) % 3600, truncating, with the offset in 0..600 known last: the start is
  // reduced before it. A negative sum leaves the hue as it is unless its remainder is 0; the sum is
  // negative with a start of -600 or less unless the reduced start and offset cancel.
  const V start = add(hue, splat(3600));
  const V reduced = remainderBy<3600, 22>(start);
  const V farBelow = gt(splat(-600), start);
  const V divisor = pick(rotate, range, splat(1));
  const V offset = quotient(mul(sub(mid, min), splat(600)), divisor, inverseOf(divisor));
  V h = add(reduced, offset);
  rotate = andNot(orV(gt(splat(0), h), andNot(eq(h, splat(0)), farBelow)), rotate);
  h = _mm256_max_epi32(sub(h, andV(gt(h, splat(3599)), splat(3600))), splat(0));
  const V sector = _mm256_srli_epi32(mul(h, splat(3496)), 21);  // h / 600, exact for h < 3600
  const V f = sub(h, mul(sector, splat(600)));
  // min + range f / 600 and min + range (600 - f) / 600.
  const V along = add(min, divideBy<600, 25>(mul(range, f)));
  const V back = add(min, divideBy<600, 25>(mul(range, sub(splat(600), f))));
  const V s0 = eq(sector, splat(0)), s1 = eq(sector, splat(1)), s2 = eq(sector, splat(2));
  const V s3 = eq(sector, splat(3)), s4 = eq(sector, splat(4)), s5 = eq(sector, splat(5));
  V newMax = pick(s1, back, max);
  newMax = pick(orV(s2, s3), min, newMax);
  newMax = pick(s4, along, newMax);
  V newMid = pick(s0, along, mid);
  newMid = pick(orV(s1, s2), max, newMid);
  newMid = pick(s3, back, newMid);
  newMid = pick(orV(s4, s5), min, newMid);
  V newMin = pick(s2, along, min);
  newMin = pick(orV(s3, s4), max, newMin);
  newMin = pick(s5, back, newMin);
  max = pick(rotate, newMax, max);
  mid = pick(rotate, newMid, mid);
  min = pick(rotate, newMin, min);
}

// The steps of the scalar renderer, lane by lane. Ranges (with the bounds laneStage checks): sampled
// and stage inputs 0..65535 (other lanes escape), so luma sums stay under 2^31; chroma offsets at most
// 65535 before the gamut fit (else the lane escapes), so its products and quotients fit 32 bits.
template <StageForm Form>
[[gnu::target("avx2,fma")]] unsigned runForm(const LaneStage& st, PixelLanes& px) {
  V r, g, b;
  if (px.bytes) {
    loadBytes(px.bytes, r, g, b);
    r = _mm256_slli_epi32(r, 7), g = _mm256_slli_epi32(g, 7), b = _mm256_slli_epi32(b, 7);
  } else {
    r = load(px.in[0]), g = load(px.in[1]), b = load(px.in[2]);
  }
  V escape = _mm256_srli_epi32(orV(orV(r, g), b), 16);

  if (st.gains) {
    r = _mm256_srai_epi32(mul(r, splat(st.gain[0])), 13);
    g = _mm256_srai_epi32(mul(g, splat(st.gain[1])), 13);
    b = _mm256_srai_epi32(mul(b, splat(st.gain[2])), 13);
  }
  if (st.lens != LaneLens::Off) {
    V k;
    if (st.lens == LaneLens::Tabulated) {
      k = lensFactors(st, px, escape);
    } else {
      k = load(px.lens);
      escape = orV(escape, gt(_mm256_abs_epi32(k), splat(int(kLaneLensLimit - 1))));
    }
    r = mulShift<15>(r, k);
    g = mulShift<15>(g, k);
    b = mulShift<15>(b, k);
  }
  if (st.technicolor) {
    const V r1 = _mm256_min_epu32(r, splat(32768)), g1 = _mm256_min_epu32(g, splat(32768));
    const std::int32_t* t = st.technicolorMix;
    r = technicolorMix(r1, g1, t[0], t[3]);
    g = technicolorMix(r1, g1, t[1], t[4]);
    b = technicolorMix(r1, g1, t[2], t[5]);
  } else {
    r = _mm256_min_epi32(r, splat(65535));
    g = _mm256_min_epi32(g, splat(65535));
    b = _mm256_min_epi32(b, splat(65535));
  }
  escape = orV(escape, _mm256_srli_epi32(orV(orV(r, g), b), 16));

  // The colour stage.
  V L = _mm256_srai_epi32(add(add(mul(r, splat(9798)), mul(g, splat(19234))), mul(b, splat(3736))), 15);
  const V gLeB = andNot(gt(g, b), splat(-1)), gLeR = andNot(gt(g, r), splat(-1)), bLeR = andNot(gt(b, r), splat(-1));
  const V rLeG = andNot(gt(r, g), splat(-1)), rLeB = andNot(gt(r, b), splat(-1));
  const V ordering = pick(gLeB, pick(gLeR, pick(bLeR, splat(0), splat(1)), splat(2)),
                          pick(rLeG, pick(rLeB, splat(3), splat(4)), splat(5)));
  const V maxSlot = lookup8(st.orderings[0], ordering), midSlot = lookup8(st.orderings[1], ordering);
  const V minSlot = lookup8(st.orderings[2], ordering);
  V dMax = sub(slotValue(maxSlot, r, g, b), L), dMid = sub(slotValue(midSlot, r, g, b), L), dMin = sub(slotValue(minSlot, r, g, b), L);
  V hue = splat(st.hueRotation);

  // Luma above 32767 is pinned, with its own quotient (escaping lanes are clamped too: they index tables).
  const V q = chromaQuotient(L);
  L = clampV(L, 0, 32767);
  constexpr bool kCurve = Form == StageForm::Curve || Form == StageForm::CurveAndHueTable;
  if constexpr (kCurve) L = gather(st.curve, divideBy<32640, 25>(mul(L, splat(1023))));  // curveIndex
  V tableSaturation = splat(256);
  if constexpr (Form != StageForm::Curve) {
    const V m = _mm256_srai_epi32(add(dMax, dMin), 1);
    const V low = andNot(gt(dMid, m), splat(-1));
    const V w1 = pick(low, sub(dMid, dMin), sub(dMid, m)), w2 = pick(low, sub(m, dMid), sub(dMax, dMid));
    const V sum = add(w1, w2);
    const V active = andNot(orV(eq(dMax, splat(0)), eq(sum, splat(0))), splat(-1));
    const V divisor = pick(active, sum, splat(1));
    const __m256 inverse = inverseOf(divisor);
    const V light = sectorMean(st.sectorRows[0], ordering, low, w1, w2, divisor, inverse);
    hue = pick(active, add(hue, sectorMean(st.sectorRows[1], ordering, low, w1, w2, divisor, inverse)), hue);
    V shifted;
    if constexpr (Form == StageForm::HueTable) {
      shifted = add(L, _mm256_srai_epi32(mul(sub(dMax, dMin), light), 15));
    } else {
      const V u = mulShift<18>(mul(L, sub(splat(32767), L)), q);
      shifted = add(L, mulShift<15>(light, mulShift<15>(sub(dMax, dMin), u)));
    }
    L = pick(active, clampV(shifted, 0, 32767), L);
    tableSaturation = pick(active, sectorMean(st.sectorRows[2], ordering, low, w1, w2, divisor, inverse), tableSaturation);
  }
  V F = mulShift<22>(add(mul(sub(splat(38390), L), L), splat(4913920)), splat(st.capacityScale));
  if constexpr (Form != StageForm::Curve) F = mulShift<8>(F, tableSaturation);
  const V f2 = mulShift<13>(F, q);
  dMax = mulShift<15>(dMax, f2);
  dMid = mulShift<15>(dMid, f2);
  dMin = mulShift<15>(dMin, f2);
  escape = orV(escape, orV(gt(dMax, splat(65535)), gt(splat(-65535), dMin)));

  // Gamut fit.
  const V over = gt(add(L, dMax), splat(32767));
  if (any(over)) {
    const V room = sub(splat(32767), L);
    const V divisor = pick(over, dMax, splat(1));
    const __m256 inverse = inverseOf(divisor);
    dMid = pick(over, signedQuotient(mul(dMid, room), divisor, inverse), dMid);
    dMin = pick(over, signedQuotient(mul(dMin, room), divisor, inverse), dMin);
    dMax = pick(over, room, dMax);
  }
  V max = add(L, dMax), mid = add(L, dMid), min = add(L, dMin);
  const V under = gt(splat(0), min);
  if (any(under)) {
    const V divisor = pick(under, sub(splat(0), dMin), splat(1));
    const __m256 inverse = inverseOf(divisor);
    max = pick(under, add(signedQuotient(mul(dMax, L), divisor, inverse), L), max);
    mid = pick(under, add(signedQuotient(mul(dMid, L), divisor, inverse), L), mid);
    min = andNot(under, min);
  }

  if (st.hueRotation != 0 || Form != StageForm::Curve) rotateHue(hue, lookup8(st.orderings[3], ordering), max, mid, min);

  storeBytes(px.out, toByte(channelValue(0, maxSlot, midSlot, max, mid, min)),
             toByte(channelValue(1, maxSlot, midSlot, max, mid, min)), toByte(channelValue(2, maxSlot, midSlot, max, mid, min)));
  return unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(gt(escape, splat(0)))) |
                  _mm256_movemask_ps(_mm256_castsi256_ps(escape)));
}

}  // namespace

unsigned runLanes(const LaneStage& stage, PixelLanes& pixels) {
  switch (stage.form) {
    case StageForm::Curve: return runForm<StageForm::Curve>(stage, pixels);
    case StageForm::HueTable: return runForm<StageForm::HueTable>(stage, pixels);
    default: return runForm<StageForm::CurveAndHueTable>(stage, pixels);
  }
}

}  // namespace faldrex
