#include "bmp_reader.h"

#include "freeimage_support.h"

#include <opencv2/imgcodecs.hpp>

namespace Zal::io::detail {

cv::Mat decodeBmp(const std::string& path) {
  cv::Mat image = cv::imread(path, cv::IMREAD_COLOR);
  if (image.empty()) MessageCapture::report("the BMP file's pixels cannot be read");
  return image;
}

}  // namespace Zal::io::detail
