// Local tone mapping of an 8-bit interleaved image: brightens shadows more than highlights, from a
// smooth base of the log brightness and a compressed detail layer.
#pragma once

#include "tone_memos.h"
#include "trevasc/trevasc.h"

#include <cstdint>

namespace trevasc {

// Source and destination layout: `height` rows of channels x width + rowPadding bytes; the three
// colour bytes of a pixel start `colourOffset` bytes into it.
struct LdrLayout {
  int rowPadding;
  int width;
  int height;
  int channels;
  int colourOffset;
};

// Holds the memo tables that persist between calls; one call at a time per instance.
class LdrToneMapper {
 public:
  // Copies src into dst and tone-maps the copy with strength `amount` in [0, 100]. Returns 0, or 2
  // for invalid arguments (nothing written) or exhausted memory.
  int run(std::uint8_t* dst, const std::uint8_t* src, const LdrLayout& layout, double amount,
          LdrProgressFn progress);

 private:
  ToneMemos memos_;
};

}  // namespace trevasc
