/*
 * Picks a blend routine by name, reorders bytes between three- and four-channel pixels, and tones
 * a picture in sepia. Both pixel loops get their addresses from one helper, and write nothing when
 * the images fail their checks.
 */
#include "fx/kernels.h"

#include "pixel/blend/blend_modes.h"
#include "pixel/pipelines/kernel_setup.h"
#include "pt/colour_steps.h"
#include "pt/image_checks.h"

#include <cstdint>

namespace faldrex {

int blendByName(IplImage* src, IplImage* dst, IplImage* layer, int keepAlpha, int opacity, const char* merge_type,
                int placement, const EffectRegion* region) {
  const int mode = pxBlendModeIndex(merge_type);
  // The count doubles as the "no such name" result and lies past the table's last entry, so it
  // must return before the lookup.
  if (mode == kBlendModeCount) return kBlendModeCount;
  return BlendModeTable[mode].fn(src, dst, layer, keepAlpha, opacity, placement, region);
}

namespace {

std::uint8_t* pixelAt(const IplImage* image, int x, int y) {
  return reinterpret_cast<std::uint8_t*>(image->imageData) + std::ptrdiff_t(image->widthStep) * y +
         std::ptrdiff_t(image->nChannels) * x;
}

}  // namespace

void convertChannels(const IplImage* from, IplImage* to, int mode) {
  const int fromChannels = mode == 1 ? 3 : 4, toChannels = mode == 1 ? 4 : 3;
  if (mode < 0 || mode > 2 || !isImage(from, IPL_DEPTH_8U, fromChannels) || !isImage(to, IPL_DEPTH_8U, toChannels) ||
      to->width < from->width || to->height < from->height)
    return;
  for (int y = 0; y < from->height; ++y)
    for (int x = 0; x < from->width; ++x) {
      const std::uint8_t* f = pixelAt(from, x, y);
      std::uint8_t* t = pixelAt(to, x, y);
      switch (mode) {
        // Undoes mode 1: bytes 10, 20, 30 become 255, 30, 20, 10 there and return here as 10, 20,
        // 30.
        case 0: t[0] = f[3], t[1] = f[2], t[2] = f[1]; break;
        case 1: t[0] = 255, t[1] = f[2], t[2] = f[1], t[3] = f[0]; break;
        default: t[0] = f[0], t[1] = f[1], t[2] = f[2]; break;
      }
    }
}

// The first image is ignored; dst must already hold the picture.
void applyClassic(IplImage*, IplImage* dst) {
  if (!pxIsImage8(dst, 3)) return;
  for (int y = 0; y < dst->height; ++y)
    for (int x = 0; x < dst->width; ++x) {
      std::uint8_t* px = pixelAt(dst, x, y);
      sepiaTone(px[2], px[1], px[0]);
    }
}

}  // namespace faldrex
