#include "png_support.h"

#include <cstdio>
#include <cstring>

namespace Zal::io::detail {

namespace {

[[noreturn]] void reportError(png_structp png, png_const_charp message) {
  MessageCapture::report(message);
  png_longjmp(png, 1);
}

// Benign errors arrive here as warnings. A chunk over the size limit is one of them, after which
// libpng would still allocate and read the whole chunk: that one stays an error.
void checkWarning(png_structp png, png_const_charp message) {
  if (!std::strstr(message, "chunk data is too large")) return;
  MessageCapture::report("PNG data is damaged: a chunk is larger than 8 MB");
  png_longjmp(png, 1);
}

void readData(png_structp png, png_bytep data, png_size_t length) {
  const auto& input = *static_cast<const CancellableInput*>(png_get_io_ptr(png));
  if (cancelled(input)) png_error(png, "cancelled");
  if (std::fread(data, 1, length, input.file) != length) png_error(png, "unexpected end of file");
}

}  // namespace

bool cancelled(const CancellableInput& input) { return input.cancel && input.cancel->load(std::memory_order_relaxed); }

PngReader::PngReader(CancellableInput& input)
    : png(png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, reportError, checkWarning)),
      info(png ? png_create_info_struct(png) : nullptr) {
  if (!ready()) return;
  png_set_benign_errors(png, 1);
  png_set_chunk_malloc_max(png, kPngChunkLimit);
  png_set_read_fn(png, &input, readData);
}

PngReader::~PngReader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }

}  // namespace Zal::io::detail
