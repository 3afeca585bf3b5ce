// The envelope pyramid builds its padded, blurred and enlarged planes a few rows at a time, in
// bands on all cores. These cases compare it with the pyramid written plainly, whole planes one
// after the other: every value must be the same, for odd and even sizes, both envelopes and planes
// that span several bands.
#include "envelope_pyramid.h"

#include "tone_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

using ormwell::Envelope;

constexpr float kSide = 0.27406862f;
constexpr float kCentre = 0.45186275f;
constexpr float kCornerNorm = 0.52697635f;
constexpr float kEdgeNorm = 0.7259314f;

struct Plane {
  int w;
  int h;
  std::vector<float> v;
  float& at(int y, int x) { return v[std::size_t(y) * std::size_t(w) + std::size_t(x)]; }
  float at(int y, int x) const { return v[std::size_t(y) * std::size_t(w) + std::size_t(x)]; }
};

float tap3(float before, float self, float after) { return kSide * before + kCentre * self + kSide * after; }

// The three-tap blur along rows, then columns, zeros outside, the border rescaled.
void blur3(Plane& p) {
  Plane rows = p;
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x)
      rows.at(y, x) = tap3(x > 0 ? p.at(y, x - 1) : 0.0f, p.at(y, x), x + 1 < p.w ? p.at(y, x + 1) : 0.0f);
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) {
      float v = tap3(y > 0 ? rows.at(y - 1, x) : 0.0f, rows.at(y, x), y + 1 < p.h ? rows.at(y + 1, x) : 0.0f);
      const bool edgeRow = y == 0 || y == p.h - 1, edgeColumn = x == 0 || x == p.w - 1;
      if (edgeRow || edgeColumn) v /= edgeRow && edgeColumn ? kCornerNorm : kEdgeNorm;
      p.at(y, x) = v;
    }
}

float pick(Envelope kind, float a, float b) { return kind == Envelope::Lower ? std::min(a, b) : std::max(a, b); }

void envelope(Envelope kind, Plane& p, float weight, const float* T5, int depth) {
  if (p.w < 2 || p.h < 2) {
    float extreme = kind == Envelope::Lower ? 1e8f : -1e8f;
    for (float v : p.v) extreme = pick(kind, extreme, v);
    std::fill(p.v.begin(), p.v.end(), extreme);
    return;
  }
  const Plane original = p;
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) {
      const Plane& o = original;
      float v = o.at(y, x);
      if (x > 0) v = pick(kind, v, o.at(y, x - 1));
      if (x + 1 < p.w) v = pick(kind, v, o.at(y, x + 1));
      if (y > 0) v = pick(kind, v, o.at(y - 1, x));
      if (y + 1 < p.h) v = pick(kind, v, o.at(y + 1, x));
      p.at(y, x) = v;
    }
  Plane padded{p.w + (p.w & 1), p.h + (p.h & 1), {}};
  padded.v.assign(std::size_t(padded.w) * std::size_t(padded.h), 0.0f);
  for (int y = 0; y < padded.h; ++y)
    for (int x = 0; x < p.w; ++x) padded.at(y, x) = p.at(std::min(y, p.h - 1), x);
  const bool throughT5 = kind == Envelope::Upper && depth == 0;
  if (throughT5)
    for (float& v : padded.v) v = T5[std::clamp(int(-std::max(v, -20.0f) * 10000.0), 0, 200000)];
  blur3(padded);
  Plane coarse{padded.w / 2, padded.h / 2, {}};
  coarse.v.resize(std::size_t(coarse.w) * std::size_t(coarse.h));
  for (int y = 0; y < coarse.h; ++y)
    for (int x = 0; x < coarse.w; ++x) {
      const float m = (padded.at(2 * y, 2 * x) + padded.at(2 * y, 2 * x + 1) + padded.at(2 * y + 1, 2 * x) +
                       padded.at(2 * y + 1, 2 * x + 1)) /
                      4.0f;
      coarse.at(y, x) = throughT5 ? -std::pow(m, 0.125f) : m;
    }
  envelope(kind, coarse, weight, T5, depth + 1);
  Plane enlarged{2 * coarse.w, 2 * coarse.h, {}};
  enlarged.v.resize(std::size_t(enlarged.w) * std::size_t(enlarged.h));
  for (int y = 0; y < enlarged.h; ++y)
    for (int x = 0; x < enlarged.w; ++x) enlarged.at(y, x) = coarse.at(y / 2, x / 2);
  blur3(enlarged);
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) p.at(y, x) = weight * enlarged.at(y, x) + (1.0f - weight) * p.at(y, x);
}

TEST(EnvelopePyramid, RowsInBandsGiveTheValuesOfWholePlanes) {
  const float* T5 = ormwell_test::ToneTables::standard().T5.data();
  std::mt19937 random(7);
  // Depths below the top, as the operator hands them over: mostly a few units, some at the floor,
// some at the top.
  std::uniform_real_distribution<float> depth(-8.0f, 0.0f);
  const struct {
    int w, h;
  } sizes[] = {{2, 2}, {3, 2}, {2, 5}, {7, 9}, {64, 33}, {33, 64}, {301, 257}, {640, 400}};
  for (const auto& size : sizes)
    for (Envelope kind : {Envelope::Lower, Envelope::Upper})
      for (float weight : {0.8f, 0.95f}) {
        Plane expected{size.w, size.h, {}};
        // Zeros of both signs (a pixel at its top), which the extremes must keep apart.
        for (int k = 0; k < size.w * size.h; ++k)
          expected.v.push_back(k % 11 == 0 ? -25.3284f : k % 13 == 0 ? -0.0f : k % 17 == 0 ? 0.0f : depth(random));
        std::vector<float> actual = expected.v;
        envelope(kind, expected, weight, T5, 0);
        ormwell::envelopeOf(kind, actual.data(), size.w, size.h, weight, T5);
        EXPECT_EQ(std::memcmp(actual.data(), expected.v.data(), actual.size() * sizeof(float)), 0)
            << size.w << " x " << size.h << (kind == Envelope::Lower ? " lower " : " upper ") << weight;
      }
}

}  // namespace
