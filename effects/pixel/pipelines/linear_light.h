#pragma once
// The conversions between an 8-bit BGR picture and its 16-bit linear-light copy (three unsigned
// 16-bit samples b, g, r per pixel), through the tables of the transfer curve. Both runs read the
// source at the cursor's full-picture position (origin + column, origin + row); the tilt-shift
// kernels run them with the origin at (0, 0). Sources must be at least that large; nothing is
// checked here.
#include "pixel/core/node_args.h"
#include "pixel/core/region.h"
#include "pixel/pipelines/transfer_curve.h"

#include <cstddef>
#include <cstdint>

namespace faldrex {

// Slot 0 the 8-bit source, slot 1 the record's own copy of the table. The tables are the full ones
// of makeLinearizeTable and makeDelinearizeTable, which every sample indexes in range.
using LinearizeArgs = NodeArgs<const IplImage*, LinearizeTable>;
// Slot 0 the 16-bit source, slot 1 the record's own copy of the table. A copy of the record copies
// the image pointer and the table.
using DelinearizeArgs = NodeArgs<const IplImage*, DelinearizeTable>;

inline LinearizeArgs makeNodeArgs_linearize(const IplImage* source, const LinearizeTable& table) {
  return LinearizeArgs(source, table);
}
inline DelinearizeArgs makeNodeArgs_delinearize(const IplImage* source, const DelinearizeTable& table) {
  return DelinearizeArgs(source, table);
}

// Row y of a 16-bit linear-light copy.
inline std::uint16_t* linearRow(const IplImage& image, int y) {
  return reinterpret_cast<std::uint16_t*>(image.imageData + std::ptrdiff_t(image.widthStep) * y);
}

// dst 16-bit with 3 channels; returns 0.
int runPipeline_linearize(LinearizeArgs& args, IplImage* dst, const RegionRect& region);
// dst 8-bit with 3 channels; returns 0.
int runPipeline_delinearize(DelinearizeArgs& args, IplImage* dst, const RegionRect& region);

}  // namespace faldrex
