/*
 * Finds and loads the test photographs, and converts images between OpenCV's interleaved pixels
 * and separate planes. Paths handed out by testdataPath and bracketPath first run the registered
 * check, and loadBracketSet passes through it too. photographsPresent builds its paths without the
 * check, so a test may ask whether the photographs exist without counting as a reader.
 */
#include "support/test_images.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace tarnwick::testing {

std::string testdataFolder() {
  const char* overridden = std::getenv("TARNWICK_TESTDATA");
  // A variable that is set but empty counts as unset.
  return overridden && *overridden ? overridden : TARNWICK_TESTDATA_DIR;
}

namespace {

void (*photographReadCheck)() = nullptr;

void checkPhotographRead() {
  if (photographReadCheck) photographReadCheck();
}

std::string bracketFile(const std::string& set, int k) {
  // One set spells its file names in lower case.
  const std::string base = set == "Rovinia" ? "rovinia" : set;
  return testdataFolder() + "/brackets/" + set + "/" + base + std::to_string(k) + ".jpg";
}

}  // namespace

void setPhotographReadCheck(void (*check)()) { photographReadCheck = check; }

std::string testdataPath(const std::string& relative) {
  checkPhotographRead();
  return testdataFolder() + "/" + relative;
}

std::string bracketPath(const std::string& set, int k) {
  checkPhotographRead();
  return bracketFile(set, k);
}

bool photographsPresent() {
  for (const std::string& set : kBracketSets)
    for (int k = 1; k <= 3; ++k)
      if (!std::filesystem::is_regular_file(bracketFile(set, k))) return false;
  return true;
}

std::string programFolder() { return TARNWICK_PROGRAM_DIR; }

std::string programPath(const std::string& name) { return programFolder() + "/" + name; }

std::array<cv::Mat, 3> loadBracketSet(const std::string& set, double megapixels) {
  std::array<cv::Mat, 3> frames;
  for (int k = 0; k < 3; ++k) {
    const std::string path = bracketPath(set, k + 1);
    cv::Mat frame = cv::imread(path, cv::IMREAD_COLOR);
    if (frame.empty()) throw std::runtime_error("cannot read " + path);
    if (megapixels > 0.0) {
      // The square root is there because the factor applies to both sides: 24 million pixels
      // reduced to 6 give 0.5.
      const double factor = std::sqrt(megapixels * 1e6 / double(frame.total()));
      cv::resize(frame, frame, cv::Size(), factor, factor, cv::INTER_CUBIC);
    }
    frames[k] = frame;
  }
  return frames;
}

Planes toPlanes(const cv::Mat& bgr) {
  CV_Assert(bgr.type() == CV_8UC3);
  Planes p;
  p.width = bgr.cols;
  p.height = bgr.rows;
  std::vector<cv::Mat> split;
  cv::split(bgr, split);
  for (int c = 0; c < 3; ++c) {
    // The copy below takes the whole buffer from datastart to dataend, which is width x height
    // bytes only when the rows have no padding; clone packs them.
    const cv::Mat plane = split[c].isContinuous() ? split[c] : split[c].clone();
    p.plane[c].assign(plane.datastart, plane.dataend);
  }
  return p;
}

cv::Mat fromPlanes(const Planes& planes) {
  std::vector<cv::Mat> channels;
  // These matrices only borrow the planes' memory. The const_cast is needed for the constructor;
  // merge just reads them and writes into a matrix of its own.
  for (int c = 0; c < 3; ++c)
    channels.emplace_back(planes.height, planes.width, CV_8UC1, const_cast<std::uint8_t*>(planes.plane[c].data()));
  cv::Mat bgr;
  cv::merge(channels, bgr);
  return bgr;
}

}  // namespace tarnwick::testing
