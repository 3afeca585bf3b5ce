#include "jpeg_pixels.h"

#include "freeimage_support.h"
#include "huge_page_advice.h"

#include <cstdio>
// libjpeg's header needs FILE and size_t declared first.
#include <jpeglib.h>
#include <jerror.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <memory>

namespace Zal::io::detail {

namespace {

constexpr std::size_t kReadBytes = 64 * 1024;
// Rows asked of libjpeg per call: at least its largest output group.
constexpr int kRowsPerRead = 16;

// libjpeg's error record with the jump out of a failed decode and the warning it told.
struct Errors {
  jpeg_error_mgr manager;  // first, so that libjpeg's pointer is the record's
  std::jmp_buf exit;
  std::array<char, JMSG_LENGTH_MAX> warning{};
};

Errors& errors(j_common_ptr info) { return *reinterpret_cast<Errors*>(info->err); }

[[noreturn]] void giveUp(j_common_ptr info) { std::longjmp(errors(info).exit, 1); }

// libjpeg's standard message handling tells only the first warning; it is kept.
void keepWarning(j_common_ptr info) { info->err->format_message(info, errors(info).warning.data()); }

// The file read in blocks; once the cancel turns true the data ends, which libjpeg takes as the
// end of the file.
struct Source {
  jpeg_source_mgr manager;  // first, as with the errors
  CancellableInput input;
  std::array<JOCTET, kReadBytes> buffer;
};

Source& source(j_decompress_ptr info) { return *reinterpret_cast<Source*>(info->src); }

void startReading(j_decompress_ptr) {}

boolean fill(j_decompress_ptr info) {
  Source& s = source(info);
  const bool cancelled = s.input.cancel && s.input.cancel->load(std::memory_order_relaxed);
  std::size_t read = cancelled ? 0 : std::fread(s.buffer.data(), 1, s.buffer.size(), s.input.file);
  if (read == 0) {
    // As libjpeg's own file source: a warning and an end-of-image marker, so that the rows missing
    // come out grey and the warning reports the damage.
    WARNMS(info, JWRN_JPEG_EOF);
    s.buffer[0] = 0xFF;
    s.buffer[1] = JPEG_EOI;
    read = 2;
  }
  s.manager.next_input_byte = s.buffer.data();
  s.manager.bytes_in_buffer = read;
  return TRUE;
}

void skip(j_decompress_ptr info, long count) {
  jpeg_source_mgr& m = source(info).manager;
  while (count > long(m.bytes_in_buffer)) {
    count -= long(m.bytes_in_buffer);
    fill(info);
  }
  m.next_input_byte += count;
  m.bytes_in_buffer -= std::size_t(count);
}

void stopReading(j_decompress_ptr) {}

bool readableColours(J_COLOR_SPACE space) { return space == JCS_GRAYSCALE || space == JCS_YCbCr || space == JCS_RGB; }

// Decodes into `image`; false when libjpeg gave up, the colours are not read here or the cancel
// came. Holds nothing that needs destroying: libjpeg leaves it by a long jump.
bool decode(jpeg_decompress_struct& info, Errors& errors, cv::Mat& image, const std::atomic<bool>* cancel) {
  if (setjmp(errors.exit)) return false;
  jpeg_read_header(&info, TRUE);
  if (!readableColours(info.jpeg_color_space)) return false;
  // FreeImage's accurate decoding: the exact inverse transform and smooth chroma upsampling.
  info.out_color_space = JCS_EXT_BGR;
  info.dct_method = JDCT_ISLOW;
  info.do_fancy_upsampling = TRUE;
  jpeg_start_decompress(&info);
  image.create(int(info.output_height), int(info.output_width), CV_8UC3);
  adviseHugePages(image);
  std::array<JSAMPROW, kRowsPerRead> rows;
  while (info.output_scanline < info.output_height) {
    if (cancel && cancel->load(std::memory_order_relaxed)) return false;
    const int first = int(info.output_scanline);
    const int count = std::min(kRowsPerRead, int(info.output_height) - first);
    for (int r = 0; r < count; ++r) rows[std::size_t(r)] = image.ptr(first + r);
    jpeg_read_scanlines(&info, rows.data(), JDIMENSION(count));
  }
  jpeg_finish_decompress(&info);
  return true;
}

}  // namespace

cv::Mat decodeJpegPixels(const std::string& path, const std::atomic<bool>* cancel) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) return {};
  Errors errors;
  jpeg_decompress_struct info{};
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = giveUp;
  errors.manager.output_message = keepWarning;
  const auto input = std::make_unique<Source>();
  input->input = {file.get(), cancel};
  input->manager = {nullptr, 0, startReading, fill, skip, jpeg_resync_to_restart, stopReading};
  jpeg_create_decompress(&info);
  using Decompression = std::unique_ptr<jpeg_decompress_struct, void (*)(jpeg_decompress_struct*)>;
  const Decompression owned(&info, jpeg_destroy_decompress);
  info.src = &input->manager;

  cv::Mat image;
  if (!decode(info, errors, image, cancel)) return {};
  if (errors.warning[0]) MessageCapture::report(errors.warning.data());
  return image;
}

}  // namespace Zal::io::detail
