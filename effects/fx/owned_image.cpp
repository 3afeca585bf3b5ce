#include "fx/owned_image.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace faldrex {

ImagePtr createImage(int width, int height, int depth, int channels) {
  // cvCreateImage reports failure through OpenCV's error handler; a null result is checked too.
  ImagePtr image(cvCreateImage(cvSize(width, height), depth, channels));
  if (!image || !image->imageData) throw std::bad_alloc();
  // The C library serves large blocks from fresh memory; only the whole huge pages inside the
  // block can be asked for, and only before the first touch. A hint: failure costs only speed.
  constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
  const auto begin = (reinterpret_cast<std::uintptr_t>(image->imageData) + kHugePage - 1) & ~(kHugePage - 1);
  const auto end =
      (reinterpret_cast<std::uintptr_t>(image->imageData) + std::uintptr_t(image->imageSize)) & ~(kHugePage - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
  return image;
}

}  // namespace faldrex
