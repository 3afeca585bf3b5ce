#include "jpeg_pixels.h"

#include "zal/io/embedded_profile.h"

#include "freeimage_support.h"
#include "fresh_memory.h"
#include "iptc_block.h"

#include <cstdio>
// libjpeg's header needs FILE and size_t declared first.
#include <jpeglib.h>
#include <jerror.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace Zal::io::detail {

namespace {

constexpr std::size_t kReadBytes = 64 * 1024;
// Rows asked of libjpeg per call: at least its largest output group.
constexpr int kRowsPerRead = 16;
constexpr int kApp1 = JPEG_APP0 + 1;
constexpr int kApp2 = JPEG_APP0 + 2;  // colour profiles
constexpr int kResourcesMarker = JPEG_APP0 + 13;  // Photoshop image resources
constexpr char kExifMark[] = "Exif\0";            // with the zero byte after it: six bytes
constexpr char kXmpMark[] = "http://ns.adobe.com/xap/1.0/";  // followed by a zero byte

// libjpeg's error record with the jump out of a failed decode and the warning it told.
struct Errors {
  jpeg_error_mgr manager;  // first, so that libjpeg's pointer is the record's
  std::jmp_buf exit;
  std::array<char, JMSG_LENGTH_MAX> warning{};
  bool failed = false;
};

Errors& errors(j_common_ptr info) { return *reinterpret_cast<Errors*>(info->err); }

[[noreturn]] void giveUp(j_common_ptr info) {
  errors(info).failed = true;
  std::longjmp(errors(info).exit, 1);
}

// libjpeg's standard message handling tells only the first warning; it is kept.
void keepWarning(j_common_ptr info) { info->err->format_message(info, errors(info).warning.data()); }

// The file read in blocks; once the cancel turns true, or the JPEG's part of the file is read, the
// data ends, which libjpeg takes as the end of the file.
struct Source {
  jpeg_source_mgr manager;  // first, as with the errors
  CancellableInput input;
  std::uint64_t remaining;
  std::array<JOCTET, kReadBytes> buffer;
};

Source& source(j_decompress_ptr info) { return *reinterpret_cast<Source*>(info->src); }

void startReading(j_decompress_ptr) {}

boolean fill(j_decompress_ptr info) {
  Source& s = source(info);
  const bool cancelled = s.input.cancel && s.input.cancel->load(std::memory_order_relaxed);
  const auto asked = std::size_t(std::min<std::uint64_t>(s.buffer.size(), s.remaining));
  std::size_t read = cancelled ? 0 : std::fread(s.buffer.data(), 1, asked, s.input.file);
  s.remaining -= read;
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
  if (count <= 0) return;
  jpeg_source_mgr& m = source(info).manager;
  while (count > long(m.bytes_in_buffer)) {
    count -= long(m.bytes_in_buffer);
    fill(info);
  }
  m.next_input_byte += count;
  m.bytes_in_buffer -= std::size_t(count);
}

void stopReading(j_decompress_ptr) {}

bool isInk(J_COLOR_SPACE space) { return space == JCS_CMYK || space == JCS_YCCK; }

bool readableColours(J_COLOR_SPACE space) {
  return space == JCS_GRAYSCALE || space == JCS_YCbCr || space == JCS_RGB || isInk(space);
}

// The first EXIF block and XMP packet among the saved APP1 markers, the IPTC data of the
// Photoshop segments (saved when asked for), which join into one run of image resources, and the
// comment segments (saved when asked for), which join as a writer splits a long comment over them.
void keepMetadata(const jpeg_decompress_struct& info, JpegContents& contents) {
  std::vector<std::uint8_t> resources;
  for (jpeg_saved_marker_ptr m = info.marker_list; m; m = m->next) {
    const std::size_t length = m->data_length;
    if (m->marker == JPEG_COM) contents.comment.append(reinterpret_cast<const char*>(m->data), length);
    const std::size_t photoshop = sizeof kPhotoshopMark;  // with its zero byte
    if (m->marker == kResourcesMarker && length >= photoshop && std::memcmp(m->data, kPhotoshopMark, photoshop) == 0)
      resources.insert(resources.end(), m->data + photoshop, m->data + length);
    if (m->marker != kApp1) continue;
    if (contents.exif.empty() && length >= 6 && std::memcmp(m->data, kExifMark, 6) == 0)
      contents.exif.assign(m->data, m->data + length);
    const std::size_t mark = sizeof kXmpMark;  // with its zero byte
    if (contents.xmp.empty() && length > mark && std::memcmp(m->data, kXmpMark, mark) == 0)
      contents.xmp.assign(reinterpret_cast<const char*>(m->data) + mark, length - mark);
  }
  contents.iptc = iptcFromImageResources(resources.data(), resources.size());
}

// The scale FreeImage's decoder took for icons, which the icons keep.
unsigned iconScale(const jpeg_decompress_struct& info, int side) {
  const double scale = double(std::max(info.image_width, info.image_height)) / side;
  return scale >= 8 ? 8 : scale >= 4 ? 4 : scale >= 2 ? 2 : 1;
}

// Inverted ink, as Adobe's files store it, multiplied by its black into RGB.
void inkToBgr(const JSAMPLE* ink, std::uint8_t* bgr, JDIMENSION width) {
  for (JDIMENSION x = 0; x < width; ++x, ink += 4, bgr += 3) {
    const unsigned black = ink[3];
    bgr[0] = std::uint8_t(black * ink[2] / 255);
    bgr[1] = std::uint8_t(black * ink[1] / 255);
    bgr[2] = std::uint8_t(black * ink[0] / 255);
  }
}

// Reads into `contents`; false when libjpeg gave up, the colours are not read here or the cancel
// came. Holds nothing that needs destroying: libjpeg leaves it by a long jump.
bool decode(jpeg_decompress_struct& info, Errors& errors, const JpegRequest& request, JpegContents& contents) {
  if (setjmp(errors.exit)) return false;
  jpeg_read_header(&info, TRUE);
  contents.storedSize = {int(info.image_width), int(info.image_height)};
  keepMetadata(info, contents);
  contents.grey = info.jpeg_color_space == JCS_GRAYSCALE;
  JOCTET* profile = nullptr;
  unsigned profileLength = 0;
  if (request.profile && jpeg_read_icc_profile(&info, &profile, &profileLength) && profile) {
    contents.iccProfile.assign(profile, profile + profileLength);
    std::free(profile);
  }
  if (!request.pixels) return true;
  if (!readableColours(info.jpeg_color_space)) {
    MessageCapture::report("the JPEG's colours are stored in a way that is not read");
    return false;
  }
  const bool ink = isInk(info.jpeg_color_space);
  info.out_color_space = ink ? JCS_CMYK : JCS_EXT_BGR;
  if (request.iconSide > 0) {
    info.scale_num = 1;
    info.scale_denom = iconScale(info, request.iconSide);
    info.dct_method = JDCT_IFAST;
    info.do_fancy_upsampling = FALSE;
  } else {
    // FreeImage's accurate decoding: the exact inverse transform and smooth chroma upsampling.
    info.dct_method = JDCT_ISLOW;
    info.do_fancy_upsampling = TRUE;
  }
  jpeg_start_decompress(&info);
  cv::Mat& image = contents.image;
  image.create(int(info.output_height), int(info.output_width), CV_8UC3);
  prepareFreshMemory(image);
  std::vector<JSAMPLE> inkRows(ink ? std::size_t(info.output_width) * 4 * kRowsPerRead : 0);
  std::array<JSAMPROW, kRowsPerRead> rows;
  while (info.output_scanline < info.output_height) {
    if (request.cancel && request.cancel->load(std::memory_order_relaxed)) return false;
    const int first = int(info.output_scanline);
    const int count = std::min(kRowsPerRead, int(info.output_height) - first);
    for (int r = 0; r < count; ++r)
      rows[std::size_t(r)] = ink ? inkRows.data() + std::size_t(r) * info.output_width * 4 : image.ptr(first + r);
    const int read = int(jpeg_read_scanlines(&info, rows.data(), JDIMENSION(count)));
    for (int r = 0; ink && r < read; ++r) inkToBgr(rows[std::size_t(r)], image.ptr(first + r), info.output_width);
  }
  jpeg_finish_decompress(&info);
  return true;
}

}  // namespace

bool readJpeg(const std::string& path, const JpegRequest& request, JpegContents& contents) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file || std::fseek(file.get(), long(request.offset), SEEK_SET) != 0) return false;
  Errors errors;
  jpeg_decompress_struct info{};
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = giveUp;
  errors.manager.output_message = keepWarning;
  const auto input = std::make_unique<Source>();
  input->input = {file.get(), request.cancel};
  input->remaining = request.length;
  input->manager = {nullptr, 0, startReading, fill, skip, jpeg_resync_to_restart, stopReading};
  jpeg_create_decompress(&info);
  using Decompression = std::unique_ptr<jpeg_decompress_struct, void (*)(jpeg_decompress_struct*)>;
  const Decompression owned(&info, jpeg_destroy_decompress);
  info.src = &input->manager;
  jpeg_save_markers(&info, kApp1, 0xFFFF);
  jpeg_save_markers(&info, kApp2, 0xFFFF);
  if (request.iptc) jpeg_save_markers(&info, kResourcesMarker, 0xFFFF);
  if (request.comment) jpeg_save_markers(&info, JPEG_COM, 0xFFFF);

  if (!decode(info, errors, request, contents)) {
    char message[JMSG_LENGTH_MAX] = "";
    if (errors.failed) errors.manager.format_message(reinterpret_cast<j_common_ptr>(&info), message);
    // The warning first: a file cut short fails for want of data after saying so.
    if (errors.warning[0]) MessageCapture::report(errors.warning.data());
    if (message[0]) MessageCapture::report(message);
    contents.image.release();
    return false;
  }
  if (errors.warning[0]) MessageCapture::report(errors.warning.data());
  return true;
}

cv::Mat decodeJpegPixels(const std::string& path, const std::atomic<bool>* cancel) {
  JpegContents contents;
  JpegRequest request;
  request.cancel = cancel;
  return readJpeg(path, request, contents) ? contents.image : cv::Mat();
}

std::optional<cv::Size> jpegDeclaredSize(const std::string& path) {
  MessageCapture ignored;  // the decode reports what is wrong
  JpegContents contents;
  JpegRequest request;
  request.pixels = false;
  if (!readJpeg(path, request, contents)) return std::nullopt;
  return contents.storedSize;
}

}  // namespace Zal::io::detail

namespace Zal::io {

JpegColours readJpegColours(const std::string& path) {
  detail::MessageCapture ignored;  // a photograph whose header cannot be read has the defaults
  detail::JpegRequest request;
  request.pixels = false;
  request.profile = true;
  detail::JpegContents contents;
  if (!detail::readJpeg(path, request, contents)) return {};
  return {contents.grey, std::move(contents.iccProfile)};
}

}  // namespace Zal::io
