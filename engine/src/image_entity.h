#pragma once
// The engine's image entity: its own image store, or one shared with another entity.
#include "image_store.h"
#include "parameter_object.h"

#include "zal/image_entity.h"

#include <QSize>

#include <memory>

namespace Zal::detail {

struct EntityParams {
  int width = 0;
  int height = 0;
  int colorSpace = 0;
  static constexpr std::array<Field<EntityParams>, 3> fields{{
      {"Width", &EntityParams::width},
      {"Height", &EntityParams::height},
      {"ColorSpace", &EntityParams::colorSpace},
  }};
};

class ImageEntity final : public ParameterObject<CImageEntity, EntityParams> {
 public:
  using ParameterObject::ParameterObject;

  void setShareImageEntity(CImageEntity* other) override;
  void clearImages() override;
  void setWidth(int width) override;
  void setHeight(int height) override;
  int getWidth() const override;
  int getHeight() const override;
  int getImageCount() const override;
  int getDepth() const override;
  QImage getQImage(int index) const override;
  IplImage* getImage(int index) const override;
  QStringList getExifInfo() const override;
  void setColorSpace(int colorSpace) override;

  // For the graph: what the entity holds now and the wishes of the writers' output.
  // `generation` as ImageStore::snapshot gives it.
  ImageSet images(std::uint64_t* generation = nullptr) const { return store()->snapshot(generation); }
  void replaceImages(const ImageSet& images) { store()->replace(images); }
  QSize requestedSize() const;
  int colorSpace() const { return params().colorSpace; }

 private:
  // The store in use: the shared one while sharing, else the own one.
  std::shared_ptr<ImageStore> store() const;

  const std::shared_ptr<ImageStore> own_ = std::make_shared<ImageStore>();
  mutable std::mutex shareMutex_;
  // Holding the store keeps the pixels alive even when the other entity's instance goes first.
  std::shared_ptr<ImageStore> shared_;
};

}  // namespace Zal::detail
