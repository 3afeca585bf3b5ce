/*
 * Makes three frames, either loaded from a stored set or built from one photograph, and keeps them
 * in memory beside their JPEG copies. The paths point into the caller's temporary folder, which
 * must outlive their use. A separate measure counts a frame's clipped pixels.
 */
#include "bracket_files.h"

#include "support/sunset_scene.h"
#include "support/test_images.h"

#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <stdexcept>

namespace tarnwick::bench {

namespace {

constexpr tarnwick::testing::Exposures kClippingExposures{1.0, 4.0, 16.0};

std::array<cv::Mat, 3> framesOf(const std::string& set, double megapixels) {
  if (set != kClippingSet) return tarnwick::testing::loadBracketSet(set, megapixels);
  const cv::Mat photograph = tarnwick::testing::loadBracketSet(tarnwick::testing::kSunsetPhotographSet, megapixels)[1];
  return tarnwick::testing::makeSunsetScene(photograph, kClippingExposures).frames;
}

}  // namespace

QString BracketFiles::joined() const {
  QStringList paths;
  for (const std::string& file : files) paths << QString::fromStdString(file);
  return paths.join(';');
}

BracketFiles writeBracketFiles(const QTemporaryDir& folder, const std::string& set, double megapixels) {
  BracketFiles bracket;
  for (const cv::Mat& frame : framesOf(set, megapixels)) {
    bracket.frames.push_back(frame);
    // The size is read before the new path is added, so numbering starts at frame0.jpg and matches
    // the index in `frames`.
    bracket.files.push_back(folder.filePath(QString("frame%1.jpg").arg(bracket.files.size())).toStdString());
    // JPEG is lossy, so decoding a file gives pixels slightly different from those in `frames`.
    if (!cv::imwrite(bracket.files.back(), frame, {cv::IMWRITE_JPEG_QUALITY, 95}))
      throw std::runtime_error("cannot write " + bracket.files.back());
  }
  return bracket;
}

double clippedShare(const cv::Mat& frame, int level) {
  CV_Assert(frame.type() == CV_8UC3);
  std::size_t clipped = 0;
  for (int y = 0; y < frame.rows; ++y) {
    const cv::Vec3b* px = frame.ptr<cv::Vec3b>(y);
    // One bright channel is enough, and the comparison is strict: at level 250, (10, 251, 30)
    // counts and (250, 250, 250) does not.
    for (int x = 0; x < frame.cols; ++x) clipped += std::max({px[x][0], px[x][1], px[x][2]}) > level;
  }
  return double(clipped) / double(frame.total());
}

}  // namespace tarnwick::bench
