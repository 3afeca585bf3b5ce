#pragma once
// What an algorithm reads from and writes into an image entity.
#include "zal/io/exif_info.h"

#include <opencv2/core.hpp>

#include <QStringList>

#include <vector>

namespace Zal::detail {

// Images are never written once they belong to a set that an entity holds or handed out: an
// algorithm makes new images for its result.
struct ImageSet {
  std::vector<cv::Mat> images;
  QStringList exif;  // the texts getExifInfo reports
  // The shooting data of each image, in the order of `images` (exposure time, aperture, ISO, as
  // far as the files record them); empty when the images do not come from photographs.
  std::vector<io::ExifInfo> frameExif;
};

}  // namespace Zal::detail
