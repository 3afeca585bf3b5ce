#include "jpeg_reader.h"

#include "freeimage_support.h"

#include <opencv2/imgproc.hpp>

// libjpeg's header needs the standard C declarations first.
#include <cstddef>
#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <csetjmp>
#include <memory>

namespace Zal::io::detail {

namespace {

// libjpeg ends a fatal error through error_exit, which must not return: it jumps back to the
// guard around the libjpeg calls. Only plain data lives in the frames it jumps over.
struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// Reads the file in blocks and ends the decode once the caller cancels, also inside
// jpeg_start_decompress, which reads all of a progressive file before the first row comes out.
struct JpegSource {
  jpeg_source_mgr manager;
  std::FILE* file;
  const std::atomic<bool>* cancel;
  bool cancelled;
  bool started;
  std::array<JOCTET, 64 * 1024> buffer;
};

JpegErrors& errorsOf(j_common_ptr info) { return *reinterpret_cast<JpegErrors*>(info->err); }
JpegSource& sourceOf(j_decompress_ptr info) { return *reinterpret_cast<JpegSource*>(info->src); }

void exitOnError(j_common_ptr info) {
  (*info->err->output_message)(info);
  // A reserved marker libjpeg does not know is passed over, as photo software commonly does;
  // libjpeg goes on with the next marker.
  if (info->err->msg_code == JERR_UNKNOWN_MARKER) return;
  std::longjmp(errorsOf(info).jump, 1);
}

// Warnings (the first one of a file, as libjpeg's emit_message passes on) and errors go to the
// message capture of the decoding thread.
void captureMessage(j_common_ptr info) {
  char text[JMSG_LENGTH_MAX];
  (*info->err->format_message)(info, text);
  MessageCapture::add(text);
}

void startSource(j_decompress_ptr) {}

boolean fillInput(j_decompress_ptr info) {
  JpegSource& source = sourceOf(info);
  if (source.cancel && source.cancel->load(std::memory_order_relaxed)) {
    source.cancelled = true;
    std::longjmp(errorsOf(reinterpret_cast<j_common_ptr>(info)).jump, 1);
  }
  std::size_t got = std::fread(source.buffer.data(), 1, source.buffer.size(), source.file);
  if (got == 0) {
    if (!source.started) ERREXIT(info, JERR_INPUT_EMPTY);
    // A file cut short: libjpeg fills in the rest, and the warning marks the picture damaged.
    WARNMS(info, JWRN_JPEG_EOF);
    source.buffer[0] = 0xFF;
    source.buffer[1] = JPEG_EOI;
    got = 2;
  }
  source.started = true;
  source.manager.next_input_byte = source.buffer.data();
  source.manager.bytes_in_buffer = got;
  return TRUE;
}

void skipInput(j_decompress_ptr info, long count) {
  if (count <= 0) return;
  jpeg_source_mgr& manager = sourceOf(info).manager;
  while (count > long(manager.bytes_in_buffer)) {
    count -= long(manager.bytes_in_buffer);
    fillInput(info);
  }
  manager.next_input_byte += count;
  manager.bytes_in_buffer -= std::size_t(count);
}

void endSource(j_decompress_ptr) {}

// One decompression object with its error and source managers; destroyed in every case.
class JpegDecompression {
 public:
  JpegDecompression(std::FILE* file, const std::atomic<bool>* cancel) {
    info_.err = jpeg_std_error(&errors_.manager);
    errors_.manager.error_exit = exitOnError;
    errors_.manager.output_message = captureMessage;
    source_.manager = {nullptr, 0, startSource, fillInput, skipInput, jpeg_resync_to_restart, endSource};
    source_.file = file;
    source_.cancel = cancel;
    source_.cancelled = false;
    source_.started = false;
  }
  ~JpegDecompression() {
    if (created_) jpeg_destroy_decompress(&info_);
  }
  JpegDecompression(const JpegDecompression&) = delete;
  JpegDecompression& operator=(const JpegDecompression&) = delete;

  // Runs `calls` into libjpeg; false when libjpeg gave up on the file or the caller cancelled.
  // `calls` must hold nothing that needs destroying: an error jumps out of it.
  template <class Calls>
  bool guarded(Calls&& calls) {
    if (setjmp(errors_.jump)) return false;
    calls();
    return true;
  }

  // Creates the object and reads the header; false on failure.
  bool start() {
    return guarded([this] {
      jpeg_create_decompress(&info_);
      created_ = true;
      info_.src = &source_.manager;
      jpeg_read_header(&info_, TRUE);
    });
  }

  jpeg_decompress_struct& info() { return info_; }
  bool cancelled() const { return source_.cancelled || (source_.cancel && source_.cancel->load()); }

 private:
  jpeg_decompress_struct info_{};
  JpegErrors errors_{};
  JpegSource source_{};
  bool created_ = false;
};

unsigned scaleDenominator(const jpeg_decompress_struct& info, const DecodeOptions& options) {
  if (!options.iconMode()) return 1;
  const int wanted = std::min(std::max(options.iconWidth, options.iconHeight), 0xFFFF);
  const double scale = double(std::max(info.image_width, info.image_height)) / wanted;
  return scale >= 8 ? 8 : scale >= 4 ? 4 : scale >= 2 ? 2 : 1;
}

J_COLOR_SPACE outputSpace(J_COLOR_SPACE stored) {
  switch (stored) {
    case JCS_GRAYSCALE: return JCS_GRAYSCALE;
    case JCS_CMYK: case JCS_YCCK: return JCS_CMYK;
    default: return JCS_EXT_BGR;
  }
}

// CMYK files store inverted inks (as their usual writer does): each colour times the black.
cv::Mat bgrFromInks(const cv::Mat& inks) {
  cv::Mat bgr(inks.size(), CV_8UC3);
  for (int y = 0; y < inks.rows; ++y) {
    const cv::Vec4b* in = inks.ptr<cv::Vec4b>(y);
    cv::Vec3b* out = bgr.ptr<cv::Vec3b>(y);
    for (int x = 0; x < inks.cols; ++x) {
      const int black = in[x][3];
      out[x] = cv::Vec3b(uchar(black * in[x][2] / 255), uchar(black * in[x][1] / 255), uchar(black * in[x][0] / 255));
    }
  }
  return bgr;
}

cv::Mat toBgr(const cv::Mat& decoded) {
  if (decoded.channels() == 3) return decoded;
  if (decoded.channels() == 4) return bgrFromInks(decoded);
  cv::Mat bgr;
  cv::cvtColor(decoded, bgr, cv::COLOR_GRAY2BGR);
  return bgr;
}

}  // namespace

PixelRead readJpeg(const std::string& path, const DecodeOptions& options) {
  PixelRead read;
  read.outcome = PixelRead::Outcome::Failed;
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) {
    MessageCapture::add("the file cannot be opened");
    return read;
  }
  JpegDecompression jpeg(file.get(), options.cancel);
  jpeg_decompress_struct& info = jpeg.info();
  bool ok = jpeg.start();
  if (ok) {
    read.storedSize = cv::Size(int(info.image_width), int(info.image_height));
    info.scale_num = 1;
    info.scale_denom = scaleDenominator(info, options);
    info.out_color_space = outputSpace(info.jpeg_color_space);
    ok = jpeg.guarded([&] { jpeg_start_decompress(&info); });
  }
  cv::Mat decoded;
  if (ok) {
    decoded.create(int(info.output_height), int(info.output_width), CV_8UC(info.output_components));
    ok = jpeg.guarded([&] {
      while (info.output_scanline < info.output_height && !jpeg.cancelled()) {
        JSAMPROW rows[16];
        const JDIMENSION count = std::min<JDIMENSION>(16, info.output_height - info.output_scanline);
        for (JDIMENSION i = 0; i < count; ++i) rows[i] = decoded.ptr(int(info.output_scanline + i));
        jpeg_read_scanlines(&info, rows, count);
      }
      if (!jpeg.cancelled()) jpeg_finish_decompress(&info);
    });
  }
  if (jpeg.cancelled()) {
    read.outcome = PixelRead::Outcome::Cancelled;
    return read;
  }
  if (!ok) return read;
  read.image = toBgr(decoded);
  read.outcome = PixelRead::Outcome::Decoded;
  return read;
}

}  // namespace Zal::io::detail
