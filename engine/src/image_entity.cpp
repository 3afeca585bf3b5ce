/*
 * Gives callers access to a list of images that lives in an ImageStore, either the entity's own or
 * one taken over from another entity. Reads, clears and replacements go through store(), so while
 * sharing they act on the common list and show in both entities. The requested width, height and
 * colour space stay with the entity itself.
 */
#include "image_entity.h"

#include "engine.h"
#include "image_conversion.h"

#include "zal/log.h"

namespace Zal::detail {

void ImageEntity::setShareImageEntity(CImageEntity* other) {
  auto* entity = dynamic_cast<ImageEntity*>(other);
  record("setShareImageEntity", {entity ? QVariant(entity->name()) : QVariant()});
  if (other && !entity) {
    engine().log().logMessage(QStringLiteral("%1: cannot share an image entity of another kind").arg(name()), LML_Error, 0, {});
    return;
  }
  // Taking the other's store in use (not the entity) means sharing never forms a cycle.
  std::shared_ptr<ImageStore> store = entity ? entity->store() : nullptr;
  // Locked only after entity->store() has returned, since that call locks the other entity's
  // mutex: with `other` being this entity it would be the same one, and two entities sharing with
  // each other at once could deadlock.
  std::lock_guard lock(shareMutex_);
  // If the other entity already uses this one's store, the result is own_ and sharing simply ends.
  shared_ = store == own_ ? nullptr : std::move(store);
}

void ImageEntity::clearImages() {
  record("clearImages", {});
  store()->clear();
}

void ImageEntity::setWidth(int width) {
  change("setWidth", {width}, [=](EntityParams& p) { p.width = width; });
}

void ImageEntity::setHeight(int height) {
  change("setHeight", {height}, [=](EntityParams& p) { p.height = height; });
}

int ImageEntity::getWidth() const {
  cv::Size size;
  int bits = 0;
  // The first image wins over the requested size: after setWidth(800) an empty entity reports 800,
  // but 6000 once it holds an image 6000 wide.
  return store()->firstImage(&size, &bits) ? size.width : params().width;
}

int ImageEntity::getHeight() const {
  cv::Size size;
  int bits = 0;
  return store()->firstImage(&size, &bits) ? size.height : params().height;
}

int ImageEntity::getImageCount() const { return store()->count(); }

int ImageEntity::getDepth() const {
  cv::Size size;
  int bits = 0;
  return store()->firstImage(&size, &bits) ? bits : 0;
}

QImage ImageEntity::getQImage(int index) const {
  const auto image = store()->at(index);
  return image ? toQImage(image->pixels) : QImage();
}

IplImage* ImageEntity::getImage(int index) const {
  const auto image = store()->at(index);
  // The store keeps the image (and so the header) until its list is replaced.
  return image ? const_cast<IplImage*>(&image->header) : nullptr;
}

QStringList ImageEntity::getExifInfo() const { return store()->exif(); }

void ImageEntity::setColorSpace(int colorSpace) {
  change("setColorSpace", {colorSpace}, [=](EntityParams& p) { p.colorSpace = colorSpace; });
}

QSize ImageEntity::requestedSize() const {
  const EntityParams p = params();
  return {p.width, p.height};
}

std::shared_ptr<ImageStore> ImageEntity::store() const {
  std::lock_guard lock(shareMutex_);
  // The returned pointer keeps the store alive for the caller even if sharing changes straight
  // afterwards.
  return shared_ ? shared_ : own_;
}

}  // namespace Zal::detail
