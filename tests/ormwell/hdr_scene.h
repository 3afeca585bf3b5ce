#pragma once
// A floating-point HDR scene merged from a real bracket set, laid out as XDll reads it.
#include <string>
#include <vector>

namespace ormwell_test {

struct HdrScene {
  int width = 0;
  int height = 0;
  // The brightest channel serves as luminance, so every ratio is at most 1 and the colour
  // transform never pushes a channel past its pixel's level.
  std::vector<float> lum;
  std::vector<float> ratio;  // three planes (B, G, R) of channel / luminance
  // Pixels with a channel blown even in the darkest exposure: no frame recorded their value.
  std::vector<bool> blown;
  float lummax = 0.0f;
  float lmin = 0.0f;

  std::size_t pixels() const { return std::size_t(width) * std::size_t(height); }
};

// Linearises the three 8-bit exposures of `set` with the sRGB curve, brings them to the scale of
// the darkest frame with exposure ratios measured on pixels well exposed in both frames, and
// averages them with a hat weight that trusts mid-tones most.
HdrScene mergeBracketSet(const std::string& set, double megapixels);

}  // namespace ormwell_test
