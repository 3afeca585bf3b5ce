/*
 * Checks which arguments readRawImage gives the converter and which converter outputs it turns
 * into an image. SetUp installs a fake converter; a test then prepares its output with setOutput,
 * calls readRawImage, and inspects the image or the recorded arguments. PATH and child processes
 * belong to the whole test process, so TearDown restores the one and checks that none of the other
 * remain.
 */
#include "camera_raw_reader.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A stand-in converter: a script named dcraw, first on PATH, that records its arguments (one per
// line) and writes the bytes of a prepared file to its standard output.
class FakeConverter : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tarnwick-dcraw-" + std::to_string(getpid()));
    fs::create_directories(dir_ / "bin");
    std::ofstream script(dir_ / "bin" / "dcraw");
    script << "#!/bin/sh\n"
              "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << (dir_ / "args").string() << "\"\n"
              "cat \"" << (dir_ / "output").string() << "\"\n";
    script.close();
    fs::permissions(dir_ / "bin" / "dcraw", fs::perms::owner_all);
    savedPath_ = std::getenv("PATH");
    // The system folders stay on PATH because the script itself needs cat. Each run of the script
    // overwrites args, so that file describes the latest call alone.
    setenv("PATH", ((dir_ / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
    setOutput("");
  }
  void TearDown() override {
    setenv("PATH", savedPath_.c_str(), 1);
    fs::remove_all(dir_);
    // Every converter the reader started has been reaped.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    // ECHILD means there are no children at all; a converter still running would make waitpid
    // return 0, and an unreaped one its process id.
    EXPECT_EQ(errno, ECHILD);
  }

  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // the reader runs.
  void setOutput(const std::string& bytes) { std::ofstream(dir_ / "output", std::ios::binary) << bytes; }

  std::vector<std::string> recordedArguments() const {
    std::ifstream in(dir_ / "args");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  static std::string ppm(int w, int h, int max, const std::string& samples) {
    return "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n" + std::to_string(max) + "\n" + samples;
  }

  fs::path dir_;
  std::string savedPath_;
};

// Frees the image when the scope ends, also after a failed ASSERT; cvReleaseImage leaves a null
// image alone.
struct Released {
  IplImage* image;
  ~Released() { cvReleaseImage(&image); }
};

// 16 bits add -4 while 8 and 12 do not, a nonzero wb adds -w, quality 7 falls back to 0, and -1
// gives -h. The file name begins with a dash and contains spaces, so it would show up as a switch
// or as several arguments if it were passed on carelessly.
TEST_F(FakeConverter, PassesTheSwitchesInOrderAndTheFileAsOneAbsolutePath) {
  setOutput(ppm(1, 1, 255, "abc"));
  const struct {
    int quality, bits, wb;
    std::vector<std::string> switches;
  } cases[] = {
      {3, 16, 1, {"-c", "-q", "3", "-4", "-w"}},
      {0, 8, 0, {"-c", "-q", "0"}},
      {2, 8, 0, {"-c", "-q", "2"}},
      {7, 8, 0, {"-c", "-q", "0"}},
      {-1, 12, 0, {"-c", "-h"}},
      {1, 12, 5, {"-c", "-q", "1", "-w"}},
  };
  for (const auto& c : cases) {
    Released result{tarnwick::raw::readRawImage("-rf my photo.nef", c.quality, c.bits, c.wb)};
    std::vector<std::string> expected = c.switches;
    expected.push_back((fs::current_path() / "-rf my photo.nef").string());
    EXPECT_EQ(recordedArguments(), expected) << c.quality << " " << c.bits << " " << c.wb;
  }
}

TEST_F(FakeConverter, Reads8BitSamplesInTheConvertersOrder) {
  setOutput(ppm(2, 1, 255, "\x01\x02\x03\x04\x05\x06"));
  Released result{tarnwick::raw::readRawImage("/x.cr2", 0, 8, 0)};
  ASSERT_NE(result.image, nullptr);
  EXPECT_EQ(result.image->width, 2);
  EXPECT_EQ(result.image->height, 1);
  EXPECT_EQ(result.image->nChannels, 3);
  EXPECT_EQ(result.image->depth, IPL_DEPTH_8U);
  EXPECT_EQ(result.image->widthStep, 6);
  EXPECT_EQ(std::string(result.image->imageData, 6), "\x01\x02\x03\x04\x05\x06");
}

TEST_F(FakeConverter, Swaps16BitSamplesToLittleEndianIncludingAnOddLastOne) {
  // 1 x 1 pixel: three samples, an odd count.
  setOutput(ppm(1, 1, 65535, std::string("\x12\x34\xAB\xCD\xFF\x01", 6)));
  Released result{tarnwick::raw::readRawImage("/x.nef", 3, 16, 0)};
  ASSERT_NE(result.image, nullptr);
  EXPECT_EQ(result.image->depth, IPL_DEPTH_16U);
  EXPECT_EQ(result.image->widthStep, 6);
  const auto* samples = reinterpret_cast<const std::uint16_t*>(result.image->imageData);
  // The converter writes the high byte first: 12 34 read unswapped on a little-endian machine
  // would be 0x3412.
  EXPECT_EQ(samples[0], 0x1234);
  EXPECT_EQ(samples[1], 0xABCD);
  EXPECT_EQ(samples[2], 0xFF01);
}

TEST_F(FakeConverter, RejectsOutputThatIsNotACompleteP6ImageOfTheAskedDepth) {
  const struct {
    const char* what;
    std::string output;
    int bits;
  } cases[] = {
      {"an error message", "Cannot decode file x.nef\n", 8},
      {"another PPM kind", "P3\n1 1\n255\n1 2 3\n", 8},
      {"nothing at all", "", 8},
      {"a header cut short", "P6\n4 4", 8},
      {"pixels cut short", ppm(4, 4, 255, "abc"), 8},
      {"a zero width", ppm(0, 4, 255, ""), 8},
      {"a negative height", "P6\n4 -4\n255\n", 8},
      {"a width too large", ppm(70000, 1, 255, ""), 8},
      {"8-bit output when 16 bits were asked", ppm(1, 1, 255, "abcdef"), 16},
      {"16-bit output when 8 bits were asked", ppm(1, 1, 65535, "abc"), 8},
  };
  // In the last two cases the sample bytes have the length the asked depth needs, 6 for 16 bits
  // and 3 for 8, so the header's maximum alone must cause the rejection.
  for (const auto& c : cases) {
    setOutput(c.output);
    Released result{tarnwick::raw::readRawImage("/x.nef", 0, c.bits, 0)};
    EXPECT_EQ(result.image, nullptr) << c.what;
  }
}

TEST_F(FakeConverter, NeverRunsAConverterFromTheWorkingFolderOrARelativePathEntry) {
  setOutput(ppm(1, 1, 255, "abc"));
  const fs::path saved = fs::current_path();
  fs::current_path(dir_ / "bin");
  // An empty PATH entry means the working folder, just as the dot does, and that folder now holds
  // the fake converter. If either entry were followed, the script would run and leave an args
  // file.
  setenv("PATH", ".::/nonexistent", 1);
  Released result{tarnwick::raw::readRawImage("/x.nef", 0, 8, 0)};
  // The working folder is restored before the checks, as TearDown is about to delete the one
  // entered above.
  fs::current_path(saved);
  EXPECT_EQ(result.image, nullptr);
  EXPECT_FALSE(fs::exists(dir_ / "args"));
}

}  // namespace
