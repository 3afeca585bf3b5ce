#pragma once
// A host image loader for fx that records every call and makes a synthetic image per name: the
// same name always gives the same picture, so a test can hand the kernels what fx was given.
#include "../ipl_image.h"
#include "faldrex/effects.h"

#include <set>
#include <string>
#include <vector>

namespace faldrex::testing {

struct LoadCall {
  int kind;
  std::string name;
  bool operator==(const LoadCall&) const = default;
};

// The channel count the kernels read a script image with: BGRA for ".png" names except the few BGR
// ones, BGR for every other name.
int scriptImageChannels(const std::string& name);

// The synthetic picture of a name: colours and alpha vary with the position and the name.
IplPtr namedImage(const std::string& name, int width, int height, int channels);

class RecordingLoader {
 public:
  std::vector<LoadCall> calls;
  std::set<std::string> missing;  // names it returns null for
  int forcedChannels = 0;         // when non-zero, every image gets this channel count
  // Sizes by kind: step images, vignette masks, frame pictures and pieces.
  int stepWidth = 48, stepHeight = 36, maskWidth = 40, maskHeight = 30, frameWidth = 20, frameHeight = 16;

  // The image this loader hands out for (kind, name), as a copy the caller owns.
  IplPtr image(int kind, const std::string& name) const;

  EffectImageLoader callback() const { return &RecordingLoader::load; }
  void* user() { return this; }

 private:
  static IplImage* load(int kind, const char* name, void* user);
};

}  // namespace faldrex::testing
