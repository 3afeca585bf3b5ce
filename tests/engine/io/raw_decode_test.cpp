#include "zal/io/image_decoder.h"

#include "io_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace zal_io_test;

// A stand-in raw converter first on PATH: it records its arguments and writes a prepared image.
class FakeRawConverter : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder_.path() / "bin");
    const std::string script = folder_.file("bin/dcraw");
    writeBytes(script, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + folder_.file("args") + "\"\ncat \"" +
                           folder_.file("output") + "\"\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    savedPath_ = std::getenv("PATH");
    setenv("PATH", (folder_.file("bin") + ":/usr/bin:/bin").c_str(), 1);
  }
  void TearDown() override { setenv("PATH", savedPath_.c_str(), 1); }

  std::vector<std::string> arguments() const {
    std::ifstream in(folder_.file("args"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  ScratchFolder folder_;
  std::string savedPath_;
};

std::string sample16(unsigned value) { return {char(value >> 8), char(value & 0xFF)}; }

TEST_F(FakeRawConverter, DecodesLinearSixteenBitOutputAsEncodedBgrWhateverTheSuffixCase) {
  // 2 x 1 pixels, R G B each: (65535, 0, 11796) and (0, 0, 0); 11796 is 18 % grey.
  writeBytes(folder_.file("output"), "P6\n2 1\n65535\n" + sample16(65535) + sample16(0) + sample16(11796) +
                                         sample16(0) + sample16(0) + sample16(0));
  for (const std::string name : {"shot.nef", "shot.CR2", "shot.Dng"}) {
    // The content says TIFF, as many raw files do; the suffix sends it to the converter.
    writeBytes(folder_.file(name), std::string("II*\0 camera data", 16));
    const Zal::io::DecodeResult result = Zal::io::decodeImageFile(folder_.file(name));
    ASSERT_EQ(result.status.code, 0) << name << ": " << result.status.message;
    const cv::Mat& image = result.decoded.image;
    ASSERT_EQ(image.type(), CV_16UC3);
    EXPECT_EQ(result.decoded.originalSize, cv::Size(2, 1));
    const cv::Vec3w first = image.at<cv::Vec3w>(0, 0);
    EXPECT_EQ(first[2], 65535);  // red last
    EXPECT_EQ(first[1], 0);
    EXPECT_NEAR(first[0], 0.4614 * 65535, 40);  // 18 % linear is 46 % on the sRGB curve
    EXPECT_EQ(image.at<cv::Vec3w>(0, 1), cv::Vec3w(0, 0, 0));

    // 16 linear bits with the camera's white balance, then the file as an absolute path.
    const std::vector<std::string> args = arguments();
    ASSERT_FALSE(args.empty());
    EXPECT_EQ(args.front(), "-c");
    EXPECT_NE(std::find(args.begin(), args.end(), "-4"), args.end());
    EXPECT_NE(std::find(args.begin(), args.end(), "-w"), args.end());
    EXPECT_EQ(args.back(), folder_.file(name));
  }
}

TEST_F(FakeRawConverter, AConverterGivingNoImageIsAClearFailure) {
  writeBytes(folder_.file("output"), "Cannot decode file shot.nef\n");
  writeBytes(folder_.file("shot.nef"), "not raw data");
  const Zal::io::DecodeResult result = Zal::io::decodeImageFile(folder_.file("shot.nef"));
  EXPECT_EQ(result.status.code, Zal::io::kDecodeFailed);
  EXPECT_NE(result.status.message.find(folder_.file("shot.nef")), std::string::npos) << result.status.message;
  EXPECT_TRUE(result.decoded.image.empty());
}

}  // namespace
