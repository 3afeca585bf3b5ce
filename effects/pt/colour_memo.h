#pragma once
// Output pixels of recently rendered 8-bit source colours. Where every step of a render depends on
// the source colour alone (no lens, no resampling, no second source), a photo repeats its colours
// often enough that looking one up costs far less than the colour stage. One memo per render call:
// calls run in parallel and share nothing.
#include <cstdint>
#include <cstring>
#include <vector>

namespace faldrex {

class ColourMemo {
  static constexpr int kBits = 14;

 public:
  static constexpr std::int64_t kEntries = std::int64_t(1) << kBits;

  // `colour` packs the source bytes B | G << 8 | R << 16.
  static std::uint32_t pack(const std::uint8_t* bgr) { return bgr[0] | std::uint32_t(bgr[1]) << 8 | std::uint32_t(bgr[2]) << 16; }

  // Writes the kept output of `colour` to `out` (B, G, R) if there is one.
  bool find(std::uint32_t colour, std::uint8_t* out) const {
    const Entry& e = entries_[slot(colour)];
    if (e.colour != colour) return false;
    std::memcpy(out, e.out, 3);
    return true;
  }

  void keep(std::uint32_t colour, const std::uint8_t* out) {
    Entry& e = entries_[slot(colour)];
    e.colour = colour;
    std::memcpy(e.out, out, 3);
  }

 private:
  static constexpr std::uint32_t kEmpty = ~0u;  // no packed colour
  struct Entry {
    std::uint32_t colour = kEmpty;
    std::uint8_t out[4] = {};
  };
  static std::size_t slot(std::uint32_t colour) { return (colour * 2654435761u) >> (32 - kBits); }

  std::vector<Entry> entries_ = std::vector<Entry>(std::size_t(kEntries));
};

}  // namespace faldrex
