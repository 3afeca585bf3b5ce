#pragma once
// What the PNG readers share: libpng's read structures on a C stream that a cancel cuts short, with
// libpng's errors going to the current MessageCapture.
#include "freeimage_support.h"

#include <png.h>

#include <cstddef>
#include <string_view>

namespace Zal::io::detail {

// The largest chunk read: a larger one is damage.
inline constexpr std::size_t kPngChunkLimit = std::size_t(8) << 20;

// The largest text an uncompressed iTXt chunk of `keyword` holds within that limit, beside the
// keyword, the zero byte ending it and four more.
constexpr std::size_t pngTextLimit(std::string_view keyword) { return kPngChunkLimit - keyword.size() - 5; }

bool cancelled(const CancellableInput& input);

// The read structures, destroyed together, set up to read `input` (which must outlive them). Benign
// errors (several IDAT streams, for one) still give the picture, but a chunk of more than 8 MB ends
// the read.
struct PngReader {
  explicit PngReader(CancellableInput& input);
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;
  ~PngReader();
  bool ready() const { return png && info; }

  png_structp png;
  png_infop info;
};

}  // namespace Zal::io::detail
