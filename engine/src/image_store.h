#pragma once
// The guarded image list behind an image entity; entities of several instances may share one.
#include "image_set.h"

#include <opencv2/core/types_c.h>

#include <memory>
#include <mutex>

namespace Zal::detail {

// An image together with the IplImage header that callers are handed.
struct StoredImage {
  explicit StoredImage(cv::Mat image);
  cv::Mat pixels;
  IplImage header;
};

class ImageStore {
 public:
  ImageSet snapshot() const;
  // Replaces the whole list; images handed out before stay as they are.
  void replace(const ImageSet& images);
  void clear();
  int count() const;
  // Null when `index` is out of range.
  std::shared_ptr<const StoredImage> at(int index) const;
  QStringList exif() const;

 private:
  mutable std::mutex mutex_;
  // Not const, so that callers may be handed a modifiable IplImage header.
  std::vector<std::shared_ptr<StoredImage>> images_;
  QStringList exif_;
  std::vector<io::ExifInfo> frameExif_;
};

}  // namespace Zal::detail
