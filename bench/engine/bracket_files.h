#pragma once
// A bracket set of the test data scaled to a size and written as JPEG files, so that a benchmark
// times the decoding of real files without the scaling.
#include <QStringList>
#include <QTemporaryDir>

#include <opencv2/core.hpp>

#include <string>
#include <vector>

namespace tarnwick::bench {

// A set made with a sun in the frame: a test photograph's middle exposure with a sun painted in,
// taken at 1, 4 and 16 times its light. Its brightest frame clips large areas, and its darkest
// clips the sun, its glow and the photograph's own highlights.
inline constexpr const char* kClippingSet = "clipping";

struct BracketFiles {
  std::vector<cv::Mat> frames;     // darkest first
  std::vector<std::string> files;  // one JPEG file per frame, in the same order
  QString joined() const;          // the files joined by ';', as the engine takes them
};

// Writes the three exposures of `set` (a bracket set of the test data, or kClippingSet) at about
// `megapixels` million pixels into `folder`.
BracketFiles writeBracketFiles(const QTemporaryDir& folder, const std::string& set, double megapixels);

// The share of a frame's pixels (8UC3) whose brightest channel is above `level`.
double clippedShare(const cv::Mat& frame, int level);

}  // namespace tarnwick::bench
