// The AVX2 form of runLanes. Only this file's own functions use AVX2 (through the target
// attribute, not a compiler switch), so nothing shared is ever built for it by accident.
#include "pt/colour_lanes.h"

#include <immintrin.h>

namespace faldrex {

namespace {

#define LANE_FN [[gnu::target("avx2,fma"), gnu::always_inline]] inline

using V = __m256i;

LANE_FN V splat(int v) { return _mm256_set1_epi32(v); }
LANE_FN V load(const std::int32_t* p) { return _mm256_load_si256(reinterpret_cast<const V*>(p)); }
LANE_FN void store(std::int32_t* p, V v) { _mm256_store_si256(reinterpret_cast<V*>(p), v); }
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

// The truncating remainder of n by a constant divisor, |n| / divisor < 2^22.
LANE_FN V remainder(V n, int divisor) {
  const V d = splat(divisor);
  return sub(n, mul(signedQuotient(n, d, _mm256_set1_ps(1.0f / float(divisor))), d));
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

// stage::rotateHue on the lanes where `hue` is not 0.
LANE_FN void rotateHue(V hue, V odd, V& max, V& mid, V& min) {
  V rotate = _mm256_xor_si256(eq(hue, splat(0)), splat(-1));
  const V wrapped = remainder(hue, 3600);
  hue = pick(odd, andNot(eq(wrapped, splat(0)), sub(splat(3600), wrapped)), hue);
  const V range = sub(max, min);
  rotate = andNot(eq(range, splat(0)), rotate);
  const V divisor = pick(rotate, range, splat(1));
  const V offset = quotient(mul(sub(mid, min), splat(600)), divisor, inverseOf(divisor));
  V h = remainder(add(add(hue, offset), splat(3600)), 3600);
  rotate = andNot(gt(splat(0), h), rotate);
  h = _mm256_max_epi32(h, splat(0));
  const V sector = _mm256_srli_epi32(mul(h, splat(3496)), 21);  // h / 600, exact for h < 3600
  const V f = sub(h, mul(sector, splat(600)));
  // min + range f / 600 and min + range (600 - f) / 600, the latter as range less the rounded-up former.
  const V part = mul(range, f);
  const V partQ = quotient(part, splat(600), _mm256_set1_ps(1.0f / 600.0f));
  const V along = add(min, partQ);
  const V roundedUp = sub(partQ, _mm256_xor_si256(eq(part, mul(partQ, splat(600))), splat(-1)));
  const V back = sub(add(min, range), roundedUp);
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
  V r = load(px.in[0]), g = load(px.in[1]), b = load(px.in[2]);
  V escape = _mm256_srli_epi32(orV(orV(r, g), b), 16);

  if (st.gains) {
    r = _mm256_srai_epi32(mul(r, splat(st.gain[0])), 13);
    g = _mm256_srai_epi32(mul(g, splat(st.gain[1])), 13);
    b = _mm256_srai_epi32(mul(b, splat(st.gain[2])), 13);
  }
  if (st.lens) {
    const V k = load(px.lens);
    escape = orV(escape, gt(_mm256_abs_epi32(k), splat(int(kLaneLensLimit - 1))));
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

  const V bright = gt(L, splat(32767));
  const V clampedL = clampV(L, 0, 32767);
  // Above 32767 the luma is pinned and the quotient is 2^28 / ((L - 32511) * 4915), 1263155 and up.
  V q = gather(stage::kChromaQuotients.data(), clampedL);
  if (any(bright)) {
    const V brightDen = _mm256_max_epi32(mul(sub(L, splat(32511)), splat(4915)), splat(1));
    q = pick(bright, quotient(splat(1 << 28), brightDen, inverseOf(brightDen)), q);
  }
  L = clampedL;
  constexpr bool kCurve = Form == StageForm::Curve || Form == StageForm::CurveAndHueTable;
  if constexpr (kCurve) L = gather(st.curve, L);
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
  V F = gather(st.capacityFactor.data(), L);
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

  store(px.out[0], channelValue(0, maxSlot, midSlot, max, mid, min));
  store(px.out[1], channelValue(1, maxSlot, midSlot, max, mid, min));
  store(px.out[2], channelValue(2, maxSlot, midSlot, max, mid, min));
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
