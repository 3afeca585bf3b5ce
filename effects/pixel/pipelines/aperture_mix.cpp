#include "pixel/pipelines/aperture_mix.h"

#include "pixel/core/row_cursor.h"
#include "pixel/core/run_loop.h"

#include <array>

namespace faldrex {

namespace {

// ((R - w) * a + w * b) >> log2(R) per channel, with R = 1 << Shift.
template <int Shift>
PixelQ15 mix(const PixelQ15& a, const PixelQ15& b, int w) {
  constexpr int R = 1 << Shift;
  return {((R - w) * a.r + w * b.r) >> Shift, ((R - w) * a.g + w * b.g) >> Shift, ((R - w) * a.b + w * b.b) >> Shift};
}

// Four row pointers and a working copy of the focus field, taken afresh at every row. Only the pictures a pixel's band needs are read.
template <class Field>
struct ApertureMix : EmptyMember {
  using Value = PixelQ15;
  std::array<const std::uint8_t*, 4> rows{};
  Field field;

  template <class Args>
  void beginRow(Args& args, const PixelCursor& cursor) {
    const auto row = [&](const IplImage* image) {
      return reinterpret_cast<const std::uint8_t*>(image->imageData) + std::ptrdiff_t(image->widthStep) * cursor.y;
    };
    rows = {row(pxSlot<0>(args)), row(pxSlot<1>(args)), row(pxSlot<2>(args)), row(pxSlot<3>(args))};
    field = pxSlot<4>(args);
    field.beginRow(cursor.y);
  }

  template <class Args>
  void eval(PixelQ15& out, Args&, const PixelCursor& cursor) const {
    const auto at = [&](int level) {
      PixelQ15 p;
      bytesToPixel3(p, rows[std::size_t(level)] + 3 * cursor.x);
      return p;
    };
    const int f = field.eval(cursor.x);
    if (f < 0) out = at(0);
    else if (f < 4096) out = mix<12>(at(0), at(1), f);
    else if (f < 10240) out = at(1);
    else if (f < 14336) out = mix<12>(at(1), at(2), f - 10240);
    else if (f < 24576) out = at(2);
    else if (f < 32768) out = mix<13>(at(2), at(3), f - 24576);
    else out = at(3);
  }
};

}  // namespace

int runPipeline_shiftAp_round(ApertureRoundArgs& args, IplImage* dst, const RegionRect& region) {
  return runPipeline<ApertureMix<ApCircleFocus>>(args, dst, region);
}

int runPipeline_shiftAp_line(ApertureLineArgs& args, IplImage* dst, const RegionRect& region) {
  return runPipeline<ApertureMix<ApLineFocus>>(args, dst, region);
}

}  // namespace faldrex
