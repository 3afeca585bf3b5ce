#include "final_transform.h"

#include "hobrin_block.h"
#include "parallel_for.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <memory>
#include <thread>
#include <vector>

namespace ormwell {

namespace {

constexpr std::size_t kMemoEntries = std::size_t(1) << 20;
constexpr float kUnset = -1.0f;
// Rows per band: fewer rows are not worth a memo of their own.
constexpr int kLeastBandRows = 64;
// Memo entries per parallel piece when the bands' memos are chained.
constexpr std::size_t kKeyChunk = std::size_t(1) << 14;

std::uint8_t toByte(double v) {
  if (v > 255.0) return 255;
  if (v < 0.0) return 0;
  if (std::isnan(v)) return 0;  // a negative ratio under a fractional gamma
  return std::uint8_t(v);
}

// A memo entry holds its power for good once it is not negative (NaN included); a negative power
// is computed again for the next ratio of its key.
bool settled(float power) { return !(power < 0.0f); }

// The ratio's power as the memo gives it: the first settled power of its key, in pixel order.
float memoPower(float* memo, float r, double gamma) {
  float& power = memo[powerMemoKey(r)];
  if (power < 0.0f) power = float(std::pow(double(r), gamma));
  return power;
}

struct Band {
  int y0;
  int y1;
};

// Settles the memo entries the ratios of rows [y0, y1) reach, as one pass over them would.
void settleBand(float* memo, Band band, int width, std::size_t plane, double gamma, const float* ratio) {
  for (std::size_t j = std::size_t(band.y0) * width; j < std::size_t(band.y1) * width; ++j)
    for (int c = 0; c < 3; ++c) {
      const float r = ratio[c * plane + j];
      if (std::bit_cast<std::uint32_t>(r) != 0) memoPower(memo, r, gamma);
    }
}

// Writes the bytes of rows [y0, y1), starting from a memo that holds what the rows above settled.
void writeBand(float* memo, Band band, int width, std::size_t plane, double gamma, std::uint8_t* out,
               int rowPadding, const float* ratio, const float* lumout) {
  out += std::size_t(band.y0) * (std::size_t(width) * 3 + std::size_t(rowPadding));
  std::size_t j = std::size_t(band.y0) * width;
  for (int y = band.y0; y < band.y1; ++y) {
    for (int x = 0; x < width; ++x, ++j) {
      const float l = lumout[j];
      for (int c = 0; c < 3; ++c) {
        const float r = ratio[c * plane + j];
        *out++ = std::bit_cast<std::uint32_t>(r) == 0 ? 0 : toByte(double(l) * double(memoPower(memo, r, gamma)));
      }
    }
    out += rowPadding;
  }
}

// Turns the memos of all bands but the last, each as its own rows left it, into the memos the
// bands below start from: for every key, the settled power of the first band above that settled it.
void chainMemos(const std::vector<float*>& memos) {
  tarnwick::parallelChunks(kMemoEntries, kKeyChunk, [&](std::size_t begin, std::size_t end) {
    for (std::size_t k = begin; k < end; ++k) {
      float carried = kUnset;
      float above = memos[0][k];
      for (std::size_t b = 1; b < memos.size(); ++b) {
        if (!settled(carried) && settled(above)) carried = above;
        above = b + 1 < memos.size() ? memos[b][k] : kUnset;
        memos[b][k] = carried;
      }
    }
  });
}

}  // namespace

std::uint32_t powerMemoKey(float ratio) {
  const std::uint32_t b = std::bit_cast<std::uint32_t>(ratio);
  return ((((b >> 23) & 0xFFu) - 127u) << 12 & 0xFF000u) | ((b >> 11) & 0xFFFu);
}

bool applyTransform(int width, int height, double gamma, std::uint8_t* out, int rowPadding, const float* ratio,
                    const float* lumout) {
  if (width < 1 || height < 1) return true;
  // A ratio's power comes from the first ratio of its memo key in pixel order, so the rows are cut
  // into bands that each first settle a memo of their own; chained in band order, the memos give
  // every band the entries the rows above it settled, and the bands then write their bytes at once
  // with exactly the powers of one pass over all pixels.
  const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
  const int bandCount = std::clamp(height / kLeastBandRows, 1, cores);
  std::vector<std::unique_ptr<HobrinBlock<float>>> blocks;
  std::vector<float*> memos;
  for (int b = 0; b < bandCount; ++b) {
    blocks.push_back(std::make_unique<HobrinBlock<float>>(kMemoEntries));
    if (!*blocks.back()) return false;
    memos.push_back(blocks.back()->data());
  }
  std::vector<Band> bands;
  for (int b = 0; b < bandCount; ++b)
    bands.push_back({int(std::int64_t(height) * b / bandCount), int(std::int64_t(height) * (b + 1) / bandCount)});

  const std::size_t plane = std::size_t(width) * std::size_t(height);
  // The first band writes its bytes while the others above the last settle their memos; the last
  // band's memo is only ever filled by the chain.
  tarnwick::parallelFor(std::max(1, bandCount - 1), [&](int b) {
    float* memo = memos[std::size_t(b)];
    std::fill_n(memo, kMemoEntries, kUnset);
    if (b == 0)
      writeBand(memo, bands[0], width, plane, gamma, out, rowPadding, ratio, lumout);
    else
      settleBand(memo, bands[std::size_t(b)], width, plane, gamma, ratio);
  });
  if (bandCount == 1) return true;
  chainMemos(memos);
  tarnwick::parallelFor(bandCount - 1, [&](int b) {
    writeBand(memos[std::size_t(b) + 1], bands[std::size_t(b) + 1], width, plane, gamma, out, rowPadding, ratio,
              lumout);
  });
  return true;
}

}  // namespace ormwell
