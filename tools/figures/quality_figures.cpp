// The quality figures of the tests, for pictures made by any tool:
//   quality_figures bracket SET              prints the files of a bracket set of the test photographs,
//                                            darkest first, one a line
//   quality_figures sunset FOLDER            writes the made sunset's exposures as sunset1.tif (darkest)
//                                            to sunset3.tif into FOLDER
//   quality_figures measure PICTURE MIDDLE DARKEST
//                                            prints the figures of PICTURE against the middle and the
//                                            darkest exposure of its bracket as one line: clipped_high
//                                            clipped_low entropy detail_dark detail_bright blockiness
#include "support/picture_figures.h"
#include "support/sunset_scene.h"
#include "support/test_images.h"

#include <opencv2/imgcodecs.hpp>

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

namespace {

int printBracket(const std::string& set) {
  for (int k = 1; k <= 3; ++k) std::printf("%s\n", tarnwick::testing::bracketPath(set, k).c_str());
  return 0;
}

int writeSunset(const std::string& folder) {
  std::filesystem::create_directories(folder);
  const tarnwick::testing::SunsetScene scene = tarnwick::testing::testSunset();
  for (std::size_t k = 0; k < scene.frames.size(); ++k) {
    const std::string path = folder + "/sunset" + std::to_string(k + 1) + ".tif";
    if (!cv::imwrite(path, scene.frames[k])) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}

int measure(const char* picturePath, const char* middlePath, const char* darkestPath) {
  const cv::Mat picture = cv::imread(picturePath, cv::IMREAD_COLOR);
  const cv::Mat middle = cv::imread(middlePath, cv::IMREAD_COLOR);
  const cv::Mat darkest = cv::imread(darkestPath, cv::IMREAD_COLOR);
  if (picture.empty() || middle.empty() || darkest.empty() || picture.size() != middle.size() ||
      picture.size() != darkest.size()) {
    std::fprintf(stderr, "cannot read %s, %s and %s as pictures of one size\n", picturePath, middlePath, darkestPath);
    return 1;
  }
  const tarnwick::testing::PictureFigures f = tarnwick::testing::measurePicture(picture, middle);
  std::printf("%.4f %.4f %.4f %.5f %.5f %.3f\n", f.clippedHigh, f.clippedLow, f.entropy, f.detailDark, f.detailBright,
              tarnwick::testing::blockiness(picture, middle, darkest));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 3 && !std::strcmp(argv[1], "bracket")) return printBracket(argv[2]);
    if (argc == 3 && !std::strcmp(argv[1], "sunset")) return writeSunset(argv[2]);
    if (argc == 5 && !std::strcmp(argv[1], "measure")) return measure(argv[2], argv[3], argv[4]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  std::fprintf(stderr,
               "usage: quality_figures bracket SET | quality_figures sunset FOLDER | "
               "quality_figures measure PICTURE MIDDLE DARKEST\n");
  return 2;
}
