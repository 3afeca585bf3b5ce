/*
 * Tests decodeImageFile on raw camera files by standing a shell script in for dcraw. The fixture
 * puts the script in a scratch folder at the front of PATH. Each test writes an input file,
 * arranges what the script prints or how it ends, then checks the status, the pixels and the
 * message. Whatever the script is to print must be on disk before the decode call. PATH belongs to
 * the whole process, so these tests cannot share it with others running at the same time.
 */
#include "zal/io/image_decoder.h"

#include "io_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace zal_io_test;

// A stand-in raw converter first on PATH: asked to describe a file it gives shooting data,
// otherwise it records its arguments and writes a prepared image.
class FakeRawConverter : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder_.path() / "bin");
    // The -i branch exits before anything is recorded, so `args` holds only the arguments of a
    // decoding call, one per line.
    useScript("if [ \"$1\" = -i ]; then printf 'Camera: Test\\nISO speed: 200\\nShutter: 1/125.0 sec\\nAperture: f/8.0\\n'; "
              "exit 0; fi\nprintf '%s\\n' \"$@\" > \"" + folder_.file("args") + "\"\ncat \"" + folder_.file("output") + "\"");
    savedPath_ = std::getenv("PATH");
    // The scripts need cat, head, tail and sleep, so the system folders stay on PATH, behind the
    // folder with the fake.
    setenv("PATH", (folder_.file("bin") + ":/usr/bin:/bin").c_str(), 1);
  }
  void TearDown() override { setenv("PATH", savedPath_.c_str(), 1); }

  // Replaces the converter by a shell script with this body.
  void useScript(const std::string& body) {
    const std::string script = folder_.file("bin/dcraw");
    writeBytes(script, "#!/bin/sh\n" + body + "\n");
    // The script is started by name through PATH, which requires the execute permission.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  }

  // Gives an empty list if no decoding call was recorded, so check for that before using front()
  // or back().
  std::vector<std::string> arguments() const {
    std::ifstream in(folder_.file("args"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  ScratchFolder folder_;
  std::string savedPath_;
};

// Binary PNM stores samples above 255 high byte first: 11796 is 0x2E14 and becomes the bytes 0x2E,
// 0x14.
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
    // at<cv::Vec3w> below reinterprets the pixel memory, so a wrong type has to end the test here.
    ASSERT_EQ(image.type(), CV_16UC3);
    EXPECT_EQ(result.decoded.originalSize, cv::Size(2, 1));
    const cv::Vec3w first = image.at<cv::Vec3w>(0, 0);
    EXPECT_EQ(first[2], 65535);  // red last
    EXPECT_EQ(first[1], 0);
    // The target is about 30238; samples left linear would still be 11796, far outside the
    // tolerance of 40.
    EXPECT_NEAR(first[0], 0.4614 * 65535, 40);  // 18 % linear is 46 % on the sRGB curve
    EXPECT_EQ(image.at<cv::Vec3w>(0, 1), cv::Vec3w(0, 0, 0));
    // The shooting data comes from the converter's description of the file.
    EXPECT_EQ(result.decoded.exif.exposureText, "1/125 s");
    // The script prints f/8.0 and 1/125.0 sec, so the expected texts also require the trailing
    // zero to be dropped.
    EXPECT_EQ(result.decoded.exif.apertureText, "f/8");
    EXPECT_EQ(result.decoded.exif.isoText, "ISO 200");

    // 16 linear bits with the camera's white balance, then the file as an absolute path.
    const std::vector<std::string> args = arguments();
    ASSERT_FALSE(args.empty());
    EXPECT_EQ(args.front(), "-c");
    // The position of -4 and -w is left open; only the first and last arguments are fixed.
    EXPECT_NE(std::find(args.begin(), args.end(), "-4"), args.end());
    EXPECT_NE(std::find(args.begin(), args.end(), "-w"), args.end());
    EXPECT_EQ(args.back(), folder_.file(name));
  }
}

TEST_F(FakeRawConverter, AConverterGivingNoImageIsAClearFailure) {
  // The default script still exits with success here, so the failure has to be recognised from the
  // output not being an image.
  writeBytes(folder_.file("output"), "Cannot decode file shot.nef\n");
  writeBytes(folder_.file("shot.nef"), "not raw data");
  const Zal::io::DecodeResult result = Zal::io::decodeImageFile(folder_.file("shot.nef"));
  EXPECT_EQ(result.status.code, Zal::io::kDecodeFailed);
  EXPECT_NE(result.status.message.find(folder_.file("shot.nef")), std::string::npos) << result.status.message;
  EXPECT_TRUE(result.decoded.image.empty());
}

// Both bytes of a sample are equal, giving grey pixels of 0x1010 and 0x2020 whatever the byte
// order.
const std::string kTwoPixels = "P6\n2 1\n65535\n" + std::string(6, '\x10') + std::string(6, '\x20');

TEST_F(FakeRawConverter, MessagesOnStandardErrorNeverBecomePixelsAndExplainAFailure) {
  writeBytes(folder_.file("output"), kTwoPixels);
  writeBytes(folder_.file("shot.nef"), "raw data");
  const std::string output = "\"" + folder_.file("output") + "\"";
  // The warning comes before, inside and after the image. The header takes 13 bytes, so cutting
  // after 20 leaves one byte of the second pixel before the message; mixing the two streams would
  // shift the rest.
  const struct {
    std::string script;
    bool decodes;
    const char* says;
  } cases[] = {
      {"echo 'warn: odd maker notes' >&2\ncat " + output, true, ""},
      {"head -c 20 " + output + "\necho warn >&2\ntail -c +21 " + output, true, ""},
      {"cat " + output + "\necho warn >&2", true, ""},
      {"echo 'shot.nef: Cannot decode file' >&2\nexit 1", false, "Cannot decode file"},
  };
  for (const auto& c : cases) {
    useScript(c.script);
    const Zal::io::DecodeResult result = Zal::io::decodeImageFile(folder_.file("shot.nef"));
    if (c.decodes) {
      ASSERT_EQ(result.status.code, 0) << c.script << ": " << result.status.message;
      EXPECT_EQ(result.decoded.image.size(), cv::Size(2, 1));
      EXPECT_EQ(result.decoded.image.at<cv::Vec3w>(0, 0), result.decoded.image.at<cv::Vec3w>(0, 0)[0] * cv::Vec3w(1, 1, 1))
          << "a grey pixel, not message text";
      // The tone curve is increasing, so the darker first pixel must stay darker; this also shows
      // that the pixels kept their order.
      EXPECT_LT(result.decoded.image.at<cv::Vec3w>(0, 0)[0], result.decoded.image.at<cv::Vec3w>(0, 1)[0]);
    } else {
      EXPECT_EQ(result.status.code, Zal::io::kDecodeFailed);
      EXPECT_NE(result.status.message.find(c.says), std::string::npos) << result.status.message;
    }
  }
}

TEST_F(FakeRawConverter, AMissingConverterIsSaidAsSuch) {
  writeBytes(folder_.file("shot.nef"), "raw data");
  std::filesystem::remove(folder_.file("bin/dcraw"));
  // Removing the script is not enough, as a dcraw installed in a system folder could still be
  // found; TearDown puts the full PATH back.
  setenv("PATH", folder_.file("bin").c_str(), 1);
  const Zal::io::DecodeResult result = Zal::io::decodeImageFile(folder_.file("shot.nef"));
  EXPECT_EQ(result.status.code, Zal::io::kDecodeFailed);
  EXPECT_NE(result.status.message.find("dcraw is not installed"), std::string::npos) << result.status.message;
}

// A converter that hangs or loops is stopped by the time limit or by a cancel; the bound only
// tells ending from waiting for the converter, which would take minutes.
TEST_F(FakeRawConverter, AConverterThatNeverEndsIsStoppedByTheTimeLimitOrACancel) {
  writeBytes(folder_.file("shot.nef"), "raw data");
  // The second case sends a complete header and then stalls, so the limit must also hold while
  // pixels are awaited. With exec, sleep takes over the shell's own process instead of running as
  // its child.
  const struct {
    std::string script;
    bool cancel;
    int code;
    const char* says;
  } cases[] = {
      {"exec sleep 600", false, Zal::io::kDecodeFailed, "took too long"},
      {"printf 'P6\\n2 1\\n65535\\n'\nexec sleep 600", false, Zal::io::kDecodeFailed, "took too long"},
      {"while :; do :; done", true, Zal::io::kCancelled, "cancelled"},
      {"exec sleep 600", true, Zal::io::kCancelled, "cancelled"},
  };
  for (const auto& c : cases) {
    useScript(c.script);
    std::atomic<bool> cancel{false};
    Zal::io::DecodeOptions options;
    // Each case has one way to end in time: with a cancel the limit is 600 seconds, without one it
    // is 1 second.
    options.rawTimeLimitSeconds = c.cancel ? 600 : 1;
    options.cancel = &cancel;
    const auto start = std::chrono::steady_clock::now();
    // Declared after `cancel`, so its destructor joins the thread before the flag it writes to
    // goes away, even if the test leaves the loop early.
    std::jthread canceller([&] {
      if (!c.cancel) return;
      // The delay lets the decode get under way, so that the cancel meets a running converter.
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      cancel = true;
    });
    const Zal::io::DecodeResult result = Zal::io::decodeImageFile(folder_.file("shot.nef"), options);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << c.script;
    EXPECT_EQ(result.status.code, c.code) << c.script << ": " << result.status.message;
    EXPECT_NE(result.status.message.find(c.says), std::string::npos) << result.status.message;
  }
}

}  // namespace
