#pragma once
// A bracket set of the test data scaled to a size and written as JPEG files, so that a benchmark
// times the decoding of real files without the scaling.
#include <QStringList>
#include <QTemporaryDir>

#include <opencv2/core.hpp>

#include <string>
#include <vector>

namespace tarnwick::bench {

struct BracketFiles {
  std::vector<cv::Mat> frames;     // darkest first
  std::vector<std::string> files;  // one JPEG file per frame, in the same order
  QString joined() const;          // the files joined by ';', as the engine takes them
};

// Writes the three exposures of `set` at about `megapixels` million pixels into `folder`.
BracketFiles writeBracketFiles(const QTemporaryDir& folder, const std::string& set, double megapixels);

}  // namespace tarnwick::bench
