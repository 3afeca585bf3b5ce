// Merge of a bracketed series of 8-bit exposures into three planes of InvertedFloat16 codes.
#pragma once

#include "trevasc/trevasc.h"

#include <cstdint>

namespace trevasc {

// Merges `count` frames, darkest first, into out0..out2 (width x height codes each, the size of
// the first frame). Bytes above 240 are first carried as 255 into every later frame, in the
// caller's planes. Does nothing when count < 1, when a pointer is null or when a frame's size
// differs from the first. Throws std::bad_alloc, before touching any buffer, when the working
// planes cannot be allocated.
void mergeLdr(int count, LdrImage* images, std::uint16_t* out0, std::uint16_t* out1, std::uint16_t* out2,
              LdrProgressFn progress);

}  // namespace trevasc
