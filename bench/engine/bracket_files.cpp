#include "bracket_files.h"

#include "support/test_images.h"

#include <opencv2/imgcodecs.hpp>

#include <stdexcept>

namespace tarnwick::bench {

QString BracketFiles::joined() const {
  QStringList paths;
  for (const std::string& file : files) paths << QString::fromStdString(file);
  return paths.join(';');
}

BracketFiles writeBracketFiles(const QTemporaryDir& folder, const std::string& set, double megapixels) {
  BracketFiles bracket;
  for (const cv::Mat& frame : tarnwick::testing::loadBracketSet(set, megapixels)) {
    bracket.frames.push_back(frame);
    bracket.files.push_back(folder.filePath(QString("frame%1.jpg").arg(bracket.files.size())).toStdString());
    if (!cv::imwrite(bracket.files.back(), frame, {cv::IMWRITE_JPEG_QUALITY, 95}))
      throw std::runtime_error("cannot write " + bracket.files.back());
  }
  return bracket;
}

}  // namespace tarnwick::bench
