#pragma once
// Quarter-turn rotation of an 8-bit BGR image into a new image.
#include <opencv2/core/core_c.h>

namespace faldrex {

// A new image (cvCreateImage; the caller releases it) turned by quarter turns clockwise, any
// orientation counting modulo 4 (negative ones included), and mirrored left to right when mirror is
// non-zero. Null unless the source is 8-bit three-channel.
IplImage* rotateClone(const IplImage* source, int orientation, int mirror);

}  // namespace faldrex
