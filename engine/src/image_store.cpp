#include "image_store.h"

namespace Zal::detail {

StoredImage::StoredImage(cv::Mat image) : pixels(std::move(image)), header(cvIplImage(pixels)) {}

ImageSet ImageStore::snapshot() const {
  std::lock_guard lock(mutex_);
  ImageSet set;
  set.exif = exif_;
  set.frameExif = frameExif_;
  set.images.reserve(images_.size());
  for (const auto& image : images_) set.images.push_back(image->pixels);
  return set;
}

void ImageStore::replace(const ImageSet& images) {
  // Build the new list before taking the lock, so readers wait only for the swap.
  std::vector<std::shared_ptr<StoredImage>> fresh;
  fresh.reserve(images.images.size());
  for (const cv::Mat& image : images.images) fresh.push_back(std::make_shared<StoredImage>(image));
  std::lock_guard lock(mutex_);
  images_.swap(fresh);
  exif_ = images.exif;
  frameExif_ = images.frameExif;
  // The old images are released after the lock, when `fresh` goes.
}

void ImageStore::clear() { replace(ImageSet{}); }

int ImageStore::count() const {
  std::lock_guard lock(mutex_);
  return int(images_.size());
}

std::shared_ptr<const StoredImage> ImageStore::at(int index) const {
  std::lock_guard lock(mutex_);
  if (index < 0 || index >= int(images_.size())) return nullptr;
  return images_[std::size_t(index)];
}

QStringList ImageStore::exif() const {
  std::lock_guard lock(mutex_);
  return exif_;
}

}  // namespace Zal::detail
