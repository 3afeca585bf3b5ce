#pragma once
// What an algorithm reads from and writes into an image entity.
#include <opencv2/core.hpp>

#include <QStringList>

#include <vector>

namespace Zal::detail {

// Images are never written once they belong to a set that an entity holds or handed out: an
// algorithm makes new images for its result.
struct ImageSet {
  std::vector<cv::Mat> images;
  QStringList exif;
};

}  // namespace Zal::detail
