#include "zal/io/stored_image.h"

#include "jpeg_pixels.h"
#include "png_support.h"

#include <opencv2/core.hpp>

#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace Zal::io {

namespace {

using detail::CancellableInput;
using detail::PngReader;

// The channels kept: grey stays one, colour three, and alpha (or a transparent colour of a colour
// picture) makes four.
int storedChannels(png_structp png, png_infop info) {
  const int colour = png_get_color_type(png, info);
  if (colour & PNG_COLOR_MASK_ALPHA) return 4;
  if (!(colour & PNG_COLOR_MASK_COLOR) && colour != PNG_COLOR_TYPE_PALETTE) return 1;
  png_bytep transparent = nullptr;
  int count = 0;
  png_color_16p value = nullptr;
  png_get_tRNS(png, info, &transparent, &count, &value);
  return count > 0 ? 4 : 3;
}

// Sets libpng's transforms for `channels` 8- or 16-bit samples a pixel in BGR(A) order.
void askForStored(png_structp png, png_infop info, int channels) {
  const int colour = png_get_color_type(png, info);
  const int bits = png_get_bit_depth(png, info);
  if (bits == 16) png_set_swap(png);
  if (channels < 4)
    png_set_strip_alpha(png);
  else
    png_set_tRNS_to_alpha(png);
  if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (!(colour & PNG_COLOR_MASK_COLOR) && bits < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (colour & PNG_COLOR_MASK_COLOR)
    png_set_bgr(png);
  else if (channels > 1)
    png_set_gray_to_rgb(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
}

// The two steps of a decode hold nothing that needs destroying, as libpng leaves them by a long
// jump: the table of row pointers lives with the caller between them.
bool prepareStoredPng(png_structp png, png_infop info, cv::Mat& image) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  const int channels = storedChannels(png, info);
  const int depth = png_get_bit_depth(png, info) == 16 ? CV_16U : CV_8U;
  askForStored(png, info, channels);
  const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  image.create(int(height), int(width), CV_MAKETYPE(depth, channels));
  return png_get_rowbytes(png, info) == std::size_t(width) * image.elemSize();
}

bool readStoredRows(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  return true;
}

cv::Mat readPng(std::FILE* file) {
  CancellableInput input{file, nullptr};
  PngReader reader(input);
  cv::Mat image;
  if (!reader.ready() || !prepareStoredPng(reader.png, reader.info, image)) return {};
  std::vector<png_bytep> rows(std::size_t(image.rows));
  for (int y = 0; y < image.rows; ++y) rows[std::size_t(y)] = image.ptr(y);
  if (!readStoredRows(reader.png, rows.data())) return {};
  return image;
}

cv::Mat readJpeg(const std::string& path) {
  detail::JpegContents contents;
  if (!detail::readJpeg(path, {}, contents)) return {};
  if (!contents.grey) return contents.image;
  cv::Mat grey;
  cv::extractChannel(contents.image, grey, 0);
  return grey;
}

}  // namespace

cv::Mat readStoredImage(const std::string& path) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  std::array<unsigned char, 8> head{};
  if (!file || std::fread(head.data(), 1, head.size(), file.get()) != head.size()) return {};
  if (png_sig_cmp(head.data(), 0, head.size()) == 0) {
    std::rewind(file.get());
    return readPng(file.get());
  }
  if (head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) return readJpeg(path);
  return {};
}

}  // namespace Zal::io
