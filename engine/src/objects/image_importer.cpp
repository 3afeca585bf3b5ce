#include "objects/image_importer.h"

#include "engine.h"

namespace Zal::detail {

void ImageImporterObject::cancelImporter() {
  record("cancelImporter", {});
  engine().objects().requestCancel();
}

}  // namespace Zal::detail
