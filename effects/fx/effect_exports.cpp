// The exported effect entry points: thin shims over the library's C++ code, none of which lets an
// exception through.
#include "faldrex/effects.h"
#include "fx/effect_operations.h"
#include "fx/frame_text.h"
#include "fx/kernels.h"
#include "fx/legacy_effects.h"
#include "fx/preset_table.h"
#include "fx/script_steps.h"
#include "pt/export_guard.h"
#include "pt/image_checks.h"

using namespace faldrex;

namespace {

// src and dst 8-bit BGR images of one size, as every entry point needs them.
bool imagesFit(const IplImage* src, const IplImage* dst) {
  return isImage(src, IPL_DEPTH_8U, 3) && isImage(dst, IPL_DEPTH_8U, 3) && src->width == dst->width &&
         src->height == dst->height;
}

}  // namespace

extern "C" {

void fx(IplImage* src, IplImage* dst, int presetIndex, const char* vignetteName, const char* frameText,
        EffectImageLoader load, EffectRegion* region, void* user) {
  guarded([&] {
    if (!imagesFit(src, dst)) return;
    EffectRun run(src, dst, region, load, user);
    if (presetIndex >= 0 && presetIndex < kEffectPresetCount) runScript(EffectPresetTable[presetIndex], run);
    if (vignetteName && drawVignetteMask(run, vignetteName)) run.markDrawn();
    if (frameText) drawFrameText(run, frameText);
  });
}

int AppplyEffect(IplImage* src, IplImage* dst, IplImage* texture, int, int kind, int number, EffectRegion* region) {
  return guarded(0, [&] {
    if (!imagesFit(src, dst)) return 0;
    switch (kind) {
      case 1: return runLegacyEffect(src, dst, texture, number, region) ? 1 : 0;
      case 2:
        // Without a mask the kernel darkens toward the corners.
        if (texture && !isImage(texture, IPL_DEPTH_8U, 3)) return 0;
        applyVignetting(src, dst, texture, 0.1f, 0.2f, 1.3f, region);
        return 1;
      case 3:
        if (!isImage(texture, IPL_DEPTH_8U, 4)) return 0;
        applyFrame(src, dst, texture, region);
        return 1;
      default: return 1;
    }
  });
}

int AppplyTexture2(IplImage* src, IplImage* dst, IplImage* texture, int opacity, const char* merge_type,
                   EffectRegion* region) {
  return guarded(-1, [&] { return blendByName(src, dst, texture, 0, opacity, merge_type, 0, region); });
}

}  // extern "C"
