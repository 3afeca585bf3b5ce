#include "png_reader.h"

#include "fresh_rows.h"
#include "png_support.h"

#include <csetjmp>
#include <cstdio>
#include <memory>

namespace Zal::io::detail {

namespace {

constexpr double kScreenGamma = 2.2;

// Sets libpng's transforms to give three 8- or 16-bit BGR samples a pixel.
void askForBgr(png_structp png, png_infop info) {
  const int colour = png_get_color_type(png, info);
  const int bits = png_get_bit_depth(png, info);
  if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colour == PNG_COLOR_TYPE_GRAY && bits < 8) png_set_expand_gray_1_2_4_to_8(png);
  if ((colour & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS)) png_set_strip_alpha(png);
  if (!(colour & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
  png_set_bgr(png);
  if (bits == 16) png_set_swap(png);
  // As FreeImage: a file that states no gamma is left as it is.
  double gamma = 0;
  if (png_get_gAMA(png, info, &gamma)) png_set_gamma(png, kScreenGamma, gamma);
  png_read_update_info(png, info);
}

// Reads the picture into `image`; false on a libpng error or a cancel. Holds nothing that needs
// destroying: libpng leaves it by a long jump.
bool decode(png_structp png, png_infop info, const CancellableInput& input, cv::Mat& image) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  const int passes = png_set_interlace_handling(png);
  askForBgr(png, info);
  const int bits = png_get_bit_depth(png, info);
  const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  const int type = bits == 16 ? CV_16UC3 : CV_8UC3;
  if (png_get_channels(png, info) != 3 || (bits != 8 && bits != 16) ||
      png_get_rowbytes(png, info) != std::size_t(width) * 3 * std::size_t(bits / 8)) {
    MessageCapture::report("the PNG's samples are stored in a way that is not read");
    return false;
  }
  image.create(int(height), int(width), type);
  // Rows stored one after another are reserved as they come; the first pass of interlaced ones
  // already writes rows all over the picture.
  FreshRows fresh(image);
  if (passes > 1) fresh.before(image.rows);
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y) {
      if (cancelled(input)) return false;
      fresh.before(int(y) + 1);
      png_read_row(png, image.ptr(int(y)), nullptr);
    }
  }
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

cv::Mat decodePng(const std::string& path, const std::atomic<bool>* cancel) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) return {};
  CancellableInput input{file.get(), cancel};
  PngReader reader(input);
  if (!reader.ready()) return {};
  cv::Mat image;
  if (!decode(reader.png, reader.info, input, image)) return {};
  return image;
}

}  // namespace Zal::io::detail
