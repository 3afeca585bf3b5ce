#pragma once
// Source readers: nodes that read the image of slot 0 at the cursor's column and row.
#include "pixel/core/node_args.h"
#include "pixel/core/pixel_block.h"
#include "pixel/core/pixel.h"
#include "pixel/core/region.h"

#include <cstdint>
#include <tuple>

namespace faldrex {

// A member without per-run state or row work; a leaf of its pipeline, evaluated pixel by pixel in
// a block unless it says otherwise.
struct EmptyMember {
  static constexpr bool kPixelLeaf = true;
  template <class Args>
  void begin(Args&, const PixelCursor&) {}
  template <class Args>
  void beginRow(Args&, const PixelCursor&) {}
};

// A node made of sub-nodes: begun and stepped per row in member order. The node's eval decides in
// which order the members are evaluated.
template <class... Members>
struct Composite {
  std::tuple<Members...> members;

  template <std::size_t I>
  auto& member() {
    return std::get<I>(members);
  }
  template <class Args>
  void begin(Args& args, const PixelCursor& cursor) {
    std::apply([&](auto&... m) { (m.begin(args, cursor), ...); }, members);
  }
  template <class Args>
  void beginRow(Args& args, const PixelCursor& cursor) {
    std::apply([&](auto&... m) { (m.beginRow(args, cursor), ...); }, members);
  }
};

// Reads 8-bit pixels of BytesPerPixel bytes from the source row the cursor stands on. The source
// must be at least as large as the destination.
template <int BytesPerPixel>
struct RowReader : EmptyMember {
  static constexpr int bytesPerPixel = BytesPerPixel;
  const std::uint8_t* rowPtr = nullptr;

  template <class Args>
  void beginRow(Args& args, const PixelCursor& cursor) {
    const IplImage* source = pxSlot<0>(args);
    rowPtr = reinterpret_cast<const std::uint8_t*>(source->imageData) + std::ptrdiff_t(source->widthStep) * cursor.row;
  }
  const std::uint8_t* at(const PixelCursor& cursor) const { return rowPtr + BytesPerPixel * cursor.col; }
};

// A BGR source read with bytesToPixel3.
struct RowCursor : RowReader<3> {
  using Value = PixelQ15;
  static void read(PixelQ15& out, const std::uint8_t* px) { bytesToPixel3(out, px); }
  template <class Args>
  void eval(PixelQ15& out, Args&, const PixelCursor& cursor) const {
    read(out, at(cursor));
  }
};

// A BGRA source read with bytesToPixel4 (alpha 255 reads as 32768).
struct RowCursor4 : RowReader<4> {
  using Value = PixelQ15A;
  static void read(PixelQ15A& out, const std::uint8_t* px) { bytesToPixel4(out, px); }
  template <class Args>
  void eval(PixelQ15A& out, Args&, const PixelCursor& cursor) const {
    read(out, at(cursor));
  }
};

}  // namespace faldrex
