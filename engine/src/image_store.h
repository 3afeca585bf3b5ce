#pragma once
// The guarded image list behind an image entity; entities of several instances may share one.
#include "image_set.h"

#include <opencv2/core/types_c.h>

#include <cstdint>
#include <memory>
#include <mutex>

namespace Zal::detail {

// An image together with the IplImage header that callers are handed.
struct StoredImage {
  explicit StoredImage(cv::Mat image);
  cv::Mat pixels;
  IplImage header;
};

// A list written with a pending edit keeps it for the runs that read it; a reader outside a run
// gets the rendered picture, made on its first look.
class ImageStore {
 public:
  ImageStore();
  // As written: a pending edit stays pending. `generation`, when given, receives the list's
  // generation: a number that every replace and clear changes and that no other list has, so a
  // reader can tell a list it has seen before.
  ImageSet snapshot(std::uint64_t* generation = nullptr) const;
  // Replaces the whole list; images handed out before stay as they are.
  void replace(const ImageSet& images);
  void clear();
  int count() const;
  // Null when `index` is out of range.
  std::shared_ptr<const StoredImage> at(int index) const;
  // Size and bits per channel of the first image as readers see it, without rendering; false
  // without images.
  bool firstImage(cv::Size* size, int* bits) const;
  QStringList exif() const;

 private:
  // Renders a pending edit into the stored images; called with the mutex held.
  void resolve() const;

  mutable std::mutex mutex_;
  // Not const, so that callers may be handed a modifiable IplImage header.
  mutable std::vector<std::shared_ptr<StoredImage>> images_;
  // The list as written while its edit is not rendered yet.
  mutable ImageSet pending_;
  QStringList exif_;
  std::vector<io::ExifInfo> frameExif_;
  std::uint64_t generation_;
};

}  // namespace Zal::detail
