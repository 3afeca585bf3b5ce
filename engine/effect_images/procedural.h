#pragma once
// Seeded building blocks of the effect images: noise fields, radial shapes and marks, all as
// single-channel float fields of a given size. The same seed gives the same field on every machine.
#include <opencv2/core.hpp>

#include <cstdint>
#include <random>

namespace Zal::effect_images {

// A deterministic source of numbers that does not depend on the standard library's distributions.
class Dice {
 public:
  explicit Dice(std::uint32_t seed) : engine_(seed) {}
  double uniform() { return double(engine_() >> 8) * (1.0 / 16777216.0); }  // [0, 1)
  double between(double lo, double hi) { return lo + (hi - lo) * uniform(); }
  // An approximately normal number: the sum of four uniforms, centred and scaled.
  double normal() { return (uniform() + uniform() + uniform() + uniform() - 2.0) * 1.7320508; }
  std::uint32_t next() { return engine_(); }

 private:
  std::mt19937 engine_;
};

// Multi-octave value noise in about -1..1: the coarsest lattice has cells of `cell` pixels, each
// further octave halves the cell and scales the amplitude by `gain`. `stretch` > 1 makes the cells
// that many times wider than high (fibres, streaks).
cv::Mat1f fractalNoise(cv::Size size, double cell, int octaves, double gain, std::uint32_t seed, double stretch = 1.0);

// 1 - |noise|: sharp ridges along the zero crossings (creases, cracks, veins).
cv::Mat1f ridges(cv::Size size, double cell, int octaves, std::uint32_t seed);

// Per-pixel grain in about -1..1 with the given blur radius (0 for single-pixel grain).
cv::Mat1f grain(cv::Size size, double radius, std::uint32_t seed);

// Distance from the centre in the picture's own proportions: 0 at the centre, 1 on the ellipse
// that touches the middle of every edge, about 1.41 in the corners.
cv::Mat1f ellipticalDistance(cv::Size size);

// Soft glows: `count` radial blobs of the given radius range (fractions of the longer side),
// centred near the edges when `atEdges`, summed and clipped to 0..1.
cv::Mat1f glows(cv::Size size, int count, double minRadius, double maxRadius, bool atEdges, Dice& dice);

// Thin marks: `count` slightly bent hairlines and `specks` dots, 0 where nothing is drawn and up
// to 1 on a mark.
cv::Mat1f scratches(cv::Size size, int count, int specks, Dice& dice);

// The smooth step from 0 at `edge0` to 1 at `edge1`, per element.
cv::Mat1f smoothStep(const cv::Mat1f& field, float edge0, float edge1);

}  // namespace Zal::effect_images
