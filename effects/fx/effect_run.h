#pragma once
// One run of fx: its images, the host's loader, and which image the next operation reads.
#include "faldrex/effects.h"
#include "fx/owned_image.h"

#include <string>

namespace faldrex {

class EffectRun {
 public:
  EffectRun(IplImage* src, IplImage* dst, const EffectRegion* region, EffectImageLoader loader, void* user)
      : src_(src), dst_(dst), region_(region), loader_(loader), user_(user) {}

  // src until an operation has drawn into dst, dst from then on: an operation that draws nothing
  // leaves the next one reading what it would have read.
  IplImage* source() const { return drawn_ ? dst_ : src_; }
  IplImage* dst() const { return dst_; }
  const EffectRegion* region() const { return region_; }
  void markDrawn() { drawn_ = true; }

  // The host's image for a kind and name; null when it has none (or there is no loader).
  ImagePtr load(int kind, const std::string& name) const;

 private:
  IplImage* src_;
  IplImage* dst_;
  const EffectRegion* region_;
  EffectImageLoader loader_;
  void* user_;
  bool drawn_ = false;
};

// An 8-bit BGRA image as a BGR copy (the alpha bytes dropped); any other image unchanged.
ImagePtr withoutAlpha(ImagePtr image);

}  // namespace faldrex
