#pragma once
// A sun in the frame, made for tests and figures from a photograph: a bright disc with a soft warm
// glow painted into the photograph's brightest area, and three exposures of the result.
#include <opencv2/core.hpp>

#include <array>

namespace tarnwick::testing {

// Linear exposures of the three frames, darkest first: two stops apart.
using Exposures = std::array<double, 3>;
inline constexpr Exposures kSunsetExposures{0.25, 1.0, 4.0};

struct SunsetScene {
  cv::Mat radiance;               // 32FC3 BGR, linear, on the middle exposure's scale
  std::array<cv::Mat, 3> frames;  // 8UC3 BGR, darkest first
  cv::Point centre;               // of the disc
  double discRadius = 0.0;        // pixels
  double glowRadius = 0.0;        // pixels from the centre within which the glow shows
};

// The scene of `photograph` (8UC3 BGR, display gamma 2.2, taken as the middle exposure's view) with
// a sun placed where its blurred luminance is highest, the disc kept inside the picture. Each frame
// is the scene scaled in linear light by its exposure, each channel clipped at 255. At the usual
// exposures the disc's red and green clip in every frame, its blue in the brighter two: in the
// darkest frame it is a yellow-white disc inside an orange glow.
SunsetScene makeSunsetScene(const cv::Mat& photograph, const Exposures& exposures = kSunsetExposures);

// The sunset of the tests and figures: made from the middle exposure of the bracket set whose
// brightest area is a sky over the sea.
inline constexpr const char* kSunsetPhotographSet = "Flowers";
SunsetScene testSunset();

}  // namespace tarnwick::testing
