/*
 * Makes the synthetic images that stand for a host's effect images. fx calls the static load
 * through a plain function pointer, and the user pointer leads it back to the RecordingLoader,
 * whose image method picks size and channel count and has namedImage compute the pixels.
 */
#include "effect_loader.h"

#include <functional>

namespace faldrex::testing {

namespace {

// The size test must come first: without it the unsigned subtraction would wrap for a text shorter
// than the ending.
bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

int scriptImageChannels(const std::string& name) {
  static const std::set<std::string> bgrPng{"Texturize1_10.png",  "bw1.png",
                                            "bw2.png",            "Beattle_blaky2.png",
                                            "Beattle_Monochrome2.png", "Strumo_Monochrome.png"};
  // So "Glimmer_1.png" has 4 channels, "bw2.png" 3 and "Glimmer_2.jpg" 3.
  return endsWith(name, ".png") && !bgrPng.count(name) ? 4 : 3;
}

IplPtr namedImage(const std::string& name, int width, int height, int channels) {
  // Equal names hash alike throughout a run, so repeated calls agree.
  const int seed = int(std::hash<std::string>{}(name) % 251);
  return makeImage(width, height, IPL_DEPTH_8U, channels, [=](int x, int y, int c) {
    if (c == 3) return (x * 29 + y * 13 + seed) % 256;
    return (x * (31 + c * 6) + y * (17 + seed % 7) + c * 71 + seed + (x ^ y) * 3) % 256;
  });
}

IplPtr RecordingLoader::image(int kind, const std::string& name) const {
  const int channels = forcedChannels ? forcedChannels : scriptImageChannels(name);
  switch (kind) {
    case EffectImageVignette: return namedImage(name, maskWidth, maskHeight, channels);
    case EffectImageFrame: return namedImage(name, frameWidth, frameHeight, channels);
    default: return namedImage(name, stepWidth, stepHeight, channels);
  }
}

IplImage* RecordingLoader::load(int kind, const char* name, void* user) {
  auto& self = *static_cast<RecordingLoader*>(user);
  // Recorded before the check for missing names, so refused requests count too.
  self.calls.push_back({kind, name});
  if (self.missing.count(name)) return nullptr;
  // The caller of the callback takes over the image.
  return self.image(kind, name).release();
}

}  // namespace faldrex::testing
