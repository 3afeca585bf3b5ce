#pragma once
// Renders pending edits with the effects library: one colour map per edit, drawn in one pass per
// image (in parallel strips), through an affine frame transform when the edit scales or is centred
// on another frame; quarter turns turn each drawn strip into place with the library's quarter-turn
// copy, in the same pass.
#include "edit/buffer_pool.h"
#include "image_set.h"

namespace Zal::detail {

struct PendingEdit;

// An 8- or 16-bit blue-green-red image for the renderer: the image itself when it is one,
// otherwise a converted copy (grey and four-channel images, 32-bit floating point taken as 0..1).
cv::Mat renderable(const cv::Mat& image);

// The picture of one base image under an edit; 8-bit blue-green-red unless the edit is the
// identity. `pool` may be null.
cv::Mat renderImage(const cv::Mat& base, const PendingEdit& edit, BufferPool* pool);

// The set with its pending edit rendered (the set itself when it has none).
ImageSet renderSet(const ImageSet& set, BufferPool* pool = nullptr);

}  // namespace Zal::detail
