#pragma once
// What an algorithm reads from and writes into an image entity.
#include "zal/io/exif_info.h"

#include <opencv2/core.hpp>

#include <QStringList>

#include <memory>
#include <vector>

namespace Zal::detail {

struct PendingEdit;

// Images are never written once they belong to a set that an entity holds or handed out: an
// algorithm makes new images for its result.
struct ImageSet {
  std::vector<cv::Mat> images;
  QStringList exif;  // the texts getExifInfo reports
  // The shooting data of each image, in the order of `images` (exposure time, aperture, ISO, as
  // far as the files record them); empty when the images do not come from photographs.
  std::vector<io::ExifInfo> frameExif;
  // When set, `images` are the base images of an edit that is not rendered yet: the picture the
  // set stands for is the edit applied to each of them (see edit/pending_edit.h).
  std::shared_ptr<const PendingEdit> edit;
};

// Floating-point images are HDR radiance: a merge result or an opened radiance file.
inline bool isRadiance(const cv::Mat& image) { return image.depth() == CV_32F; }

}  // namespace Zal::detail
