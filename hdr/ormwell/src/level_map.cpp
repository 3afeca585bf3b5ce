/*
 * Turns a cumulative histogram into a curve of 256 levels by splitting the bin range in ever finer
 * stages. Each stage splits the intervals between the points found so far and overwrites only the
 * lower part of each, so the upper part keeps its parent's level.
 */
#include "level_map.h"

#include <vector>

namespace ormwell {

namespace {

constexpr int kUnset = -100;
constexpr int kLastLevelBin = kLevelBins - 1;

// The set split bins in level order, framed by the first and the last bin.
std::vector<int> splitPoints(const std::array<int, 256>& levelSplit) {
  std::vector<int> points{0};
  for (int bin : levelSplit)
    if (bin != kUnset) points.push_back(bin);
  points.push_back(kLastLevelBin);
  return points;
}

// Gives level v to every bin in (from, to] inside the map.
void assign(LevelMap& M, int from, int to, int v) {
  for (int b = from + 1; b <= to; ++b)
    if (b >= 0 && b < kLevelBins) M[b] = v;
}

}  // namespace

int split(int lo, int hi, const std::int32_t* H, double x) {
  if (hi <= 0) return 0;
  if (hi <= lo) return hi;
  std::int64_t a = 0;
  if (lo > 0)
    a = H[lo];
  else
    lo = -1;
  // The scan needs no bound: cumulative counts never fall, so it stops at hi at the latest.
  // Stopping at once puts b below lo.
  int i = lo + 1;
  while (2 * std::int64_t(H[i]) < H[hi] + a) ++i;
  const int b = i - 2;
  return int(b + ((hi + lo) / 2.0 - b) * x);
}

LevelMap buildLevelMap(const std::int32_t* H, double x, const Progress* progress) {
  LevelMap M;
  M.fill(255);
  M[0] = 0;
  std::array<int, 256> levelSplit;
  levelSplit.fill(kUnset);

  levelSplit[127] = split(0, kLastLevelBin, H, x);
  assign(M, 0, levelSplit[127], 127);
  std::vector<int> S = splitPoints(levelSplit);
  if (progress) progress->report(50);

  for (int s = 2; s <= 8; ++s) {
    if (s == 5 && progress) progress->report(70);
    const int base = (1 << (8 - s)) - 1;
    for (int q = 1; q <= 1 << (s - 1); ++q) {
      // Stage 2 sets levels 63 and 191, stage 8 the even ones from 0 to 254.
      const int v = (1 << (9 - s)) * (q - 1) + base;
      levelSplit[v] = split(S[q - 1], S[q], H, x);
      assign(M, S[q - 1], levelSplit[v], v);
    }
    S = splitPoints(levelSplit);
  }
  return M;
}

}  // namespace ormwell
