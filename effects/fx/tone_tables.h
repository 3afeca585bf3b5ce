#pragma once
// Per-channel 256-entry tone tables known only at the entries 0, 64, 128, 192 and 255. Between two
// samples that rise the table follows a monotone cubic; between samples that stay or fall it is a
// straight line. Every sample is kept exactly.
#include "faldrex/faldrex.h"

#include <array>
#include <cstdint>

namespace faldrex {

using ToneSamples = std::array<int, 5>;
using ToneTable = std::array<std::uint8_t, 256>;

// The samples of the red, green and blue tables of one look.
struct ToneSet {
  ToneSamples r, g, b;
};
struct ToneTables {
  ToneTable r, g, b;
};

ToneTable toneTableFromSamples(const ToneSamples& samples);
ToneTables buildToneTables(const ToneSet& set);

// Every pixel of src (8-bit BGR) through the tables, channel by channel, into dst of src's size.
void applyToneTables(const IplImage* src, IplImage* dst, const ToneTables& tables);

// The sets of the toned black-and-white looks A to G.
inline constexpr ToneSet kNewWbSets[] = {
    {{0, 0, 71, 205, 255}, {0, 0, 73, 204, 255}, {0, 0, 71, 207, 253}},
    {{8, 44, 101, 177, 255}, {5, 43, 103, 175, 255}, {8, 44, 102, 178, 255}},
    {{0, 6, 110, 240, 255}, {0, 7, 112, 239, 255}, {0, 7, 111, 238, 255}},
    {{0, 11, 143, 255, 255}, {0, 11, 141, 255, 255}, {0, 11, 143, 255, 255}},
    {{5, 75, 151, 225, 255}, {8, 73, 151, 223, 255}, {6, 72, 149, 224, 255}},
    {{0, 29, 126, 226, 255}, {0, 30, 128, 225, 255}, {0, 30, 126, 225, 255}},
    {{0, 87, 164, 225, 255}, {0, 85, 165, 223, 255}, {0, 91, 165, 226, 255}},
};

// The sets of the grain looks: noise 1 to 3, then the two-texture grain 1 to 4.
inline constexpr ToneSet kGrainSets[] = {
    {{11, 127, 201, 235, 255}, {5, 81, 166, 224, 255}, {2, 63, 137, 203, 255}},
    {{44, 88, 180, 211, 216}, {10, 58, 182, 227, 235}, {29, 63, 142, 184, 190}},
    {{0, 91, 200, 248, 255}, {0, 84, 193, 240, 255}, {93, 83, 134, 212, 236}},
    {{0, 117, 198, 236, 255}, {0, 93, 165, 223, 255}, {0, 65, 148, 217, 255}},
    {{18, 101, 164, 212, 248}, {13, 101, 160, 207, 240}, {13, 97, 157, 203, 237}},
    {{85, 118, 196, 236, 239}, {2, 75, 177, 230, 235}, {74, 126, 199, 236, 236}},
    {{0, 63, 186, 237, 255}, {0, 38, 156, 227, 255}, {0, 50, 120, 187, 212}},
};

}  // namespace faldrex
