/*
 * Keeps an image list in one of two forms: finished images, or base images with an edit still to
 * be applied. Runs take a snapshot and get the edit unrendered, while at() renders it first and
 * keeps the result. One mutex guards both forms, the texts and the generation, which together
 * describe one written list.
 */
#include "image_store.h"

#include "edit/edit_renderer.h"
#include "edit/pending_edit.h"
#include "image_conversion.h"

#include <atomic>

namespace Zal::detail {

namespace {

std::vector<std::shared_ptr<StoredImage>> storedImages(const std::vector<cv::Mat>& images) {
  std::vector<std::shared_ptr<StoredImage>> stored;
  stored.reserve(images.size());
  for (const cv::Mat& image : images) stored.push_back(std::make_shared<StoredImage>(image));
  return stored;
}

// Generations are unique across all lists of the process.
std::uint64_t nextGeneration() {
  static std::atomic<std::uint64_t> counter{0};
  return ++counter;
}

}  // namespace

ImageStore::ImageStore() : generation_(nextGeneration()) {}

// The header refers to the memory of `pixels` without owning it, so the two must stay together;
// `pixels` is declared first and is therefore ready when the header is built.
StoredImage::StoredImage(cv::Mat image) : pixels(std::move(image)), header(cvIplImage(pixels)) {}

ImageSet ImageStore::snapshot(std::uint64_t* generation) const {
  std::lock_guard lock(mutex_);
  // Read under the same lock as the images, so the number belongs to exactly the list returned.
  if (generation) *generation = generation_;
  if (pending_.edit) return pending_;
  ImageSet set;
  set.exif = exif_;
  set.frameExif = frameExif_;
  set.images.reserve(images_.size());
  // Copying a cv::Mat shares its pixels, so a snapshot is cheap but must not be written to.
  for (const auto& image : images_) set.images.push_back(image->pixels);
  return set;
}

void ImageStore::replace(const ImageSet& images) {
  // Build the new list before taking the lock, so readers wait only for the swap.
  std::vector<std::shared_ptr<StoredImage>> fresh = images.edit ? decltype(fresh){} : storedImages(images.images);
  ImageSet pending = images.edit ? images : ImageSet{};
  std::lock_guard lock(mutex_);
  images_.swap(fresh);
  std::swap(pending_, pending);
  // Stored apart from pending_, so the texts and shooting data survive when resolve() drops the
  // pending set.
  exif_ = images.exif;
  frameExif_ = images.frameExif;
  generation_ = nextGeneration();
  // The old images are released after the lock, when `fresh` and `pending` go.
}

void ImageStore::clear() { replace(ImageSet{}); }

int ImageStore::count() const {
  std::lock_guard lock(mutex_);
  return int(pending_.edit ? pending_.images.size() : images_.size());
}

std::shared_ptr<const StoredImage> ImageStore::at(int index) const {
  std::lock_guard lock(mutex_);
  // The first look at a pending edit renders while holding the mutex, so other readers and writers
  // of this store wait for it.
  resolve();
  if (index < 0 || index >= int(images_.size())) return nullptr;
  return images_[std::size_t(index)];
}

bool ImageStore::firstImage(cv::Size* size, int* bits) const {
  std::lock_guard lock(mutex_);
  if (pending_.edit && !pending_.images.empty()) {
    // An edit that changes nothing keeps the depth of its base image, so a 16-bit image reports
    // 16; otherwise 8 is reported.
    const cv::Mat rendered = pending_.edit->isIdentity() ? pending_.images.front() : cv::Mat();
    *size = pending_.edit->resultSize();
    *bits = rendered.empty() ? 8 : bitsPerChannel(rendered);
    return true;
  }
  if (images_.empty()) return false;
  *size = images_.front()->pixels.size();
  *bits = bitsPerChannel(images_.front()->pixels);
  return true;
}

QStringList ImageStore::exif() const {
  std::lock_guard lock(mutex_);
  return exif_;
}

void ImageStore::resolve() const {
  if (!pending_.edit) return;
  // The generation stays the same, because rendering does not count as a new write.
  images_ = storedImages(renderSet(pending_).images);
  pending_ = ImageSet{};
}

}  // namespace Zal::detail
