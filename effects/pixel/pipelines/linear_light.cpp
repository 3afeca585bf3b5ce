#include "pixel/pipelines/linear_light.h"

#include "pixel/core/row_cursor.h"
#include "pixel/core/run_loop.h"

namespace faldrex {

namespace {

// The table's entries for the three samples of the slot-0 pixel at the cursor's full-picture
// position; Sample is the source's sample type. Every sample indexes the table in range, as the
// table covers the whole sample type.
template <class Sample>
struct TableReader : EmptyMember {
  using Value = PixelQ15;
  const Sample* rowPtr = nullptr;

  template <class Args>
  void beginRow(Args& args, const PixelCursor& cursor) {
    const IplImage* source = pxSlot<0>(args);
    rowPtr = reinterpret_cast<const Sample*>(source->imageData + std::ptrdiff_t(source->widthStep) * cursor.y);
  }
  template <class Args>
  void eval(PixelQ15& out, Args& args, const PixelCursor& cursor) const {
    const auto& table = pxSlot<1>(args);
    const Sample* px = rowPtr + 3 * cursor.x;
    out.r = table[px[2]];
    out.g = table[px[1]];
    out.b = table[px[0]];
  }
};

// Plain byte values (the table's 8-bit entries), each clamped to 0..255, in the order b, g, r.
struct Store8U3Bytes {
  using Value = PixelQ15;
  static constexpr int bytesPerPixel = 3;
  static void store(std::uint8_t* px, const PixelQ15& v) {
    const auto clamp8 = [](int c) { return std::uint8_t(c < 0 ? 0 : (c > 255 ? 255 : c)); };
    px[0] = clamp8(v.b);
    px[1] = clamp8(v.g);
    px[2] = clamp8(v.r);
  }
};

}  // namespace

int runPipeline_linearize(LinearizeArgs& args, IplImage* dst, const RegionRect& region) {
  return runPipeline<TableReader<std::uint8_t>, Store16U3>(args, dst, region);
}

int runPipeline_delinearize(DelinearizeArgs& args, IplImage* dst, const RegionRect& region) {
  return runPipeline<TableReader<std::uint16_t>, Store8U3Bytes>(args, dst, region);
}

}  // namespace faldrex
