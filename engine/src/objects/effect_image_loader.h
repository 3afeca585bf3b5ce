#pragma once
// The effect library asks its host for the textures, masks and frame pieces its scripts name; this
// is the engine's answer, reading them from the effect-image folder of the program folder.
#include <opencv2/core/core_c.h>

#include <string>

namespace Zal::detail {

// Handed to the loader as its user pointer.
struct EffectImageFolder {
  std::string path;
};

// Reads `name` from the folder that `folder` (an EffectImageFolder) points to, as a new 8-bit image
// that cvReleaseImage frees: kind 0 (script images) with the channels it has, grey made BGR and
// alpha kept; kind 1 (vignette masks) as BGR; kind 2 (frames and frame pieces) as BGRA, opaque when
// the file has no alpha. Null for another kind, a missing or unreadable file, a null folder, or a
// name that is not a plain file name (empty, "." or "..", or with a path separator).
extern "C" IplImage* loadEffectImage(int kind, const char* name, void* folder);

}  // namespace Zal::detail
