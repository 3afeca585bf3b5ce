// The program's own pictures read as stored: the same samples as OpenCV's decoders give when told
// to leave a file's layout as it is, for every layout of PNG and for JPEG.
#include "io_fixtures.h"

#include "zal/io/stored_image.h"

#include <FreeImage.h>
#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>

#include <string>

namespace {

using Zal::io::readStoredImage;
using zal_io_test::ScratchFolder;

// Varied samples of `type`.
cv::Mat varied(int type) {
  cv::Mat image(7, 9, type);
  cv::randu(image, 0, CV_MAT_DEPTH(type) == CV_16U ? 65536 : 256);
  return image;
}

// An 8-bit palette picture, with a transparency table when `transparent` is true.
void writePalettePng(const std::string& path, bool transparent) {
  FIBITMAP* bitmap = FreeImage_Allocate(9, 7, 8);
  RGBQUAD* palette = FreeImage_GetPalette(bitmap);
  for (int i = 0; i < 256; ++i) palette[i] = {BYTE(i * 3), BYTE(255 - i), BYTE(i * 11), 0};
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) FreeImage_GetScanLine(bitmap, y)[x] = BYTE(x * 29 + y * 7);
  if (transparent) {
    BYTE alpha[256];
    for (int i = 0; i < 256; ++i) alpha[i] = BYTE(255 - i);
    FreeImage_SetTransparencyTable(bitmap, alpha, 256);
  }
  ASSERT_TRUE(FreeImage_Save(FIF_PNG, bitmap, path.c_str(), PNG_DEFAULT));
  FreeImage_Unload(bitmap);
}

TEST(StoredImage, EveryLayoutGivesTheSamplesOpenCvGives) {
  ScratchFolder folder;
  const struct {
    const char* name;
    int type;  // written by OpenCV; -1: a palette, -2: a palette with transparency
  } files[] = {
      {"grey.png", CV_8UC1},    {"colour.png", CV_8UC3},   {"alpha.png", CV_8UC4},
      {"grey16.png", CV_16UC1}, {"colour16.png", CV_16UC3}, {"alpha16.png", CV_16UC4},
      {"grey.jpg", CV_8UC1},    {"colour.jpg", CV_8UC3},    {"palette.png", -1},
      {"transparent.png", -2},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    const std::string path = folder.file(f.name);
    if (f.type < 0)
      writePalettePng(path, f.type == -2);
    else
      ASSERT_TRUE(cv::imwrite(path, varied(f.type)));
    const cv::Mat expected = cv::imread(path, cv::IMREAD_UNCHANGED);
    const cv::Mat read = readStoredImage(path);
    ASSERT_EQ(read.type(), expected.type());
    ASSERT_EQ(read.size(), expected.size());
    EXPECT_EQ(cv::norm(read, expected, cv::NORM_INF), 0.0);
  }
}

TEST(StoredImage, IsEmptyForWhatItCannotRead) {
  ScratchFolder folder;
  ASSERT_TRUE(cv::imwrite(folder.file("whole.png"), varied(CV_8UC3)));
  const std::string png = zal_io_test::readBytes(folder.file("whole.png"));
  ASSERT_TRUE(cv::imwrite(folder.file("picture.bmp"), varied(CV_8UC3)));
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"text.png", "not a picture at all"},
      {"short.png", png.substr(0, 6)},
      {"cut.png", png.substr(0, png.size() / 2)},
      {"other.png", zal_io_test::readBytes(folder.file("picture.bmp"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zal_io_test::writeBytes(folder.file(c.name), c.bytes);
    EXPECT_TRUE(readStoredImage(folder.file(c.name)).empty());
  }
  EXPECT_TRUE(readStoredImage(folder.file("missing.png")).empty());
}

}  // namespace
