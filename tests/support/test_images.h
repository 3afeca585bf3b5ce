#pragma once
// Photographs and small synthetic images for tests and benchmarks.
#include <opencv2/core.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarnwick::testing {

// The folder of the test photographs: TARNWICK_TESTDATA when set, else ../shared/testdata beside the
// checkout. The photographs are never part of the repository.
std::string testdataFolder();

// Path of a file below the test-data folder.
std::string testdataPath(const std::string& relative);

// Called by testdataPath and bracketPath before they hand out a path of the photographs; the test
// programs set it to fail a test that reads them without asking for them.
void setPhotographReadCheck(void (*check)());

// Whether the photographs of every bracket set are in the test-data folder.
bool photographsPresent();

// The program folder of the build tree (built libraries, config files), and the path of a file in it.
std::string programFolder();
std::string programPath(const std::string& name);

// The bracket sets of the test data, darkest exposure first.
inline const std::array<std::string, 3> kBracketSets{"Flowers", "OldHouse", "Rovinia"};

// The file of exposure `k` (1 = darkest) of a bracket set.
std::string bracketPath(const std::string& set, int k);

// The three exposures of a bracket set as 8-bit BGR, scaled to about `megapixels` million pixels
// (0 keeps the original size). Throws std::runtime_error when a file cannot be read.
std::array<cv::Mat, 3> loadBracketSet(const std::string& set, double megapixels = 0.0);

// An image as three separate 8-bit planes without row padding, plane order B, G, R.
struct Planes {
  int width = 0;
  int height = 0;
  std::array<std::vector<std::uint8_t>, 3> plane;

  std::uint8_t& at(int c, int x, int y) { return plane[c][std::size_t(y) * width + x]; }
  std::uint8_t at(int c, int x, int y) const { return plane[c][std::size_t(y) * width + x]; }
};

Planes toPlanes(const cv::Mat& bgr);
cv::Mat fromPlanes(const Planes& planes);

// A small image filled from a function of (x, y, channel).
template <class Fn>
Planes makePlanes(int width, int height, Fn value) {
  Planes p;
  p.width = width;
  p.height = height;
  for (int c = 0; c < 3; ++c) {
    p.plane[c].resize(std::size_t(width) * height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) p.at(c, x, y) = std::uint8_t(value(x, y, c));
  }
  return p;
}

}  // namespace tarnwick::testing
