/*
 * Saves pictures in each supported format and reads them back, through the program's own decoder
 * and in places through OpenCV, FreeImage or the raw bytes. Besides pixels, depth, profile and
 * EXIF, the tests check what a save does to the folder: a failed one leaves the old file as it
 * was, and neither a finished nor a failed one leaves a temporary behind. Failures are provoked
 * with permissions and with a process-wide limit on file size, which has to be lifted before the
 * test writes its next file. The folder's list of entries is compared as a whole, so a stray file
 * fails the test.
 */
#include "zal/io/image_decoder.h"
#include "zal/io/image_encoder.h"

#include "image_format.h"
#include "io_fixtures.h"
#include "marked_names.h"
#include "support/test_images.h"
#include "support/unprivileged.h"
#include "support/photographs.h"

#include <FreeImage.h>
#include <QByteArray>
#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace zal_io_test;
using Zal::io::saveImageFile;
using Zal::io::SaveOptions;

// For tests that expect an empty status text: a profile that is not found does not fail a save,
// but it is mentioned in the message.
SaveOptions withProfiles() {
  SaveOptions options;
  options.profileFolder = tarnwick::testing::programFolder();
  return options;
}

// A 16-bit picture using all 16 bits: the photo widened plus a ramp in the low byte.
cv::Mat wideImage() {
  cv::Mat wide;
  // Multiplying by 256 leaves the low byte zero for the ramps to fill: 200 becomes 51200. The
  // largest possible sum is 255 * 256 + 255 = 65535, so nothing overflows.
  photo(0.02).convertTo(wide, CV_16U, 256.0);
  for (int y = 0; y < wide.rows; ++y)
    for (int x = 0; x < wide.cols; ++x) wide.at<cv::Vec3w>(y, x) += cv::Vec3w(x % 256, y % 256, (x + y) % 256);
  return wide;
}

// Radiances up to 40, far above display white.
cv::Mat radianceImage() {
  cv::Mat radiance;
  photo(0.02).convertTo(radiance, CV_32F, 40.0 / 255.0);
  // One pixel with channels far apart, from nearly black to the brightest value. It also
  // guarantees that 40 occurs, whatever the photo holds, which the checks on the maximum rely on.
  radiance.at<cv::Vec3f>(0, 0) = cv::Vec3f(0.001f, 12.5f, 40.0f);
  return radiance;
}

// Uses EXPECT because a fatal assertion cannot stand in a function that returns a value. After a
// failed decode the picture is empty, so the caller's check of type or size fails as well.
cv::Mat decodeBack(const std::string& path) {
  const Zal::io::DecodeResult result = Zal::io::decodeImageFile(path);
  EXPECT_EQ(result.status.code, 0) << result.status.message;
  return result.decoded.image;
}

TEST(SaveImageFile, EveryFormatReadsBackWithItsDepthAndPixels) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  ScratchFolder folder;
  const cv::Mat ldr = photo(0.05);
  const struct {
    const char* name;
    cv::Mat image;
    bool tiff16;
    int readType;
    // One number selects the comparison: below zero it is a bound on the mean difference with its
    // sign turned, for float pictures a bound relative to the pixel, and otherwise the pixels must
    // be equal.
    double tolerance;  // largest difference; relative for float
    bool otherReader;  // OpenCV's own decoder reads it too
  } cases[] = {
      {"out.png", ldr, false, CV_8UC3, 0, true},
      {"out.bmp", ldr, false, CV_8UC3, 0, true},
      {"out.tif", ldr, false, CV_8UC3, 0, true},
      {"OUT.TIFF", ldr, false, CV_8UC3, 0, true},
      {"out16.tif", wideImage(), true, CV_16UC3, 0, true},
      {"out.jpg", ldr, false, CV_8UC3, -3, true},  // negative: mean difference for lossy JPEG
      {"out.Jpeg", ldr, false, CV_8UC3, -3, true},
      {"out.hdr", radianceImage(), false, CV_32FC3, 0.01, true},
      {"out.exr", radianceImage(), false, CV_32FC3, 0, false},
  };
  for (const auto& c : cases) {
    SaveOptions options = withProfiles();
    options.tiff16 = c.tiff16;
    const std::string path = folder.file(c.name);
    const Zal::io::IoStatus status = saveImageFile(path, c.image, options);
    ASSERT_EQ(status.code, 0) << c.name << ": " << status.message;
    std::vector<cv::Mat> readings{decodeBack(path)};
    // A second decoder catches mistakes that the program's writer and reader would share, such as
    // swapped channels. IMREAD_UNCHANGED keeps the stored depth; the default would reduce it to
    // eight bits.
    if (c.otherReader) readings.push_back(cv::imread(path, cv::IMREAD_UNCHANGED));
    for (const cv::Mat& back : readings) {
      ASSERT_EQ(back.type(), c.readType) << c.name;
      ASSERT_EQ(back.size(), c.image.size()) << c.name;
      if (c.tolerance < 0) {
        EXPECT_LE(meanDifference(back, c.image), -c.tolerance) << c.name;
      } else if (c.readType == CV_32FC3) {
        // Radiance files share one exponent per pixel: relative to the pixel's largest channel.
        cv::Mat error = cv::abs(back - c.image), largest;
        cv::Mat channels[3];
        cv::split(c.image, channels);
        largest = cv::max(cv::max(channels[0], channels[1]), channels[2]);
        cv::Mat errorChannels[3];
        cv::split(error, errorChannels);
        // The small term in the divisor keeps black pixels from dividing by zero. checkRange
        // excludes its upper bound, so the one added to the tolerance lets an error of exactly 0
        // pass where the tolerance is 0. With a largest channel of 40 and a tolerance of 0.01, a
        // channel may be off by about 0.4.
        for (const cv::Mat& e : errorChannels) EXPECT_TRUE(cv::checkRange(e / (largest + 1e-6f), true, nullptr, 0, c.tolerance + 1e-6)) << c.name;
        double maximum = 0;
        // minMaxLoc with no mask takes a single-channel picture; reshape(1) views the three
        // channels as one without copying.
        cv::minMaxLoc(back.reshape(1), nullptr, &maximum);
        EXPECT_GT(maximum, 39.0) << c.name;  // nothing clipped at 1.0
      } else {
        EXPECT_EQ(maxDifference(back, c.image), 0.0) << c.name;
      }
    }
  }
}

TEST(SaveImageFile, ConvertsTheDepthToWhatTheFormatHolds) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  ScratchFolder folder;
  const cv::Mat ldr = photo(0.02);
  SaveOptions tiff16;
  tiff16.tiff16 = true;
  ASSERT_EQ(saveImageFile(folder.file("wide.tif"), ldr, tiff16).code, 0);
  cv::Mat widened;
  // The factor is 257 and not 256, so that white stays white: 255 * 257 = 65535.
  ldr.convertTo(widened, CV_16U, 257.0);
  EXPECT_EQ(maxDifference(decodeBack(folder.file("wide.tif")), widened), 0.0);

  ASSERT_EQ(saveImageFile(folder.file("narrow.png"), wideImage()).code, 0);
  cv::Mat narrowed;
  // The way back divides by 257 and rounds to the nearest step: 51200 / 257 = 199.2 gives 199,
  // where dropping the low byte would give 200.
  wideImage().convertTo(narrowed, CV_8U, 1.0 / 257.0);
  EXPECT_EQ(maxDifference(decodeBack(folder.file("narrow.png")), narrowed), 0.0);

  // NaN and negative radiances are written as black, infinity as the brightest finite value.
  cv::Mat radiance = radianceImage();
  // One pixel carries all three odd values, so each channel must be repaired on its own. The
  // brightest finite value of this picture is 40, which is what infinity has to become.
  radiance.at<cv::Vec3f>(1, 1) = cv::Vec3f(std::nanf(""), -5.0f, INFINITY);
  for (const char* name : {"odd.exr", "odd.hdr"}) {
    ASSERT_EQ(saveImageFile(folder.file(name), radiance).code, 0);
    const cv::Mat back = decodeBack(folder.file(name));
    EXPECT_EQ(back.at<cv::Vec3f>(1, 1)[0], 0.0f) << name;
    EXPECT_EQ(back.at<cv::Vec3f>(1, 1)[1], 0.0f) << name;
    EXPECT_NEAR(back.at<cv::Vec3f>(1, 1)[2], 40.0f, 0.2f) << name;
    EXPECT_TRUE(cv::checkRange(back)) << name;
  }
}

TEST(SaveImageFile, EmbedsTheColourSpacesProfileWhereTheFormatCarriesOne) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  ScratchFolder folder;
  const cv::Mat ldr = photo(0.02);
  // 7 is no known colour space. The expected file name comes from the same function for all four
  // values, so the test holds whatever name that value maps to.
  for (const int colorSpace : {0, 1, 2, 7}) {
    const std::string profile = readBytes(tarnwick::testing::programPath(Zal::io::profileFileName(colorSpace)));
    ASSERT_FALSE(profile.empty());
    SaveOptions options = withProfiles();
    options.colorSpace = colorSpace;
    for (const char* name : {"p.jpg", "p.png", "p.tif", "p16.tif"}) {
      // The same picture goes out as an eight-bit and as a sixteen-bit TIFF; both must carry the
      // profile.
      options.tiff16 = std::string(name) == "p16.tif";
      const Zal::io::IoStatus status = saveImageFile(folder.file(name), ldr, options);
      ASSERT_EQ(status.code, 0) << status.message;
      EXPECT_EQ(status.message, "");
      // Compared inside EXPECT_TRUE, so a failure prints the file name and the colour space
      // instead of two binary profiles.
      EXPECT_TRUE(embeddedProfile(folder.file(name)) == profile) << name << " colour space " << colorSpace;
    }
  }
  // Without the profile file the picture is still written, and the text says so.
  SaveOptions missing;
  missing.profileFolder = folder.file("nowhere");
  const Zal::io::IoStatus status = saveImageFile(folder.file("bare.png"), ldr, missing);
  EXPECT_EQ(status.code, 0);
  EXPECT_NE(status.message.find("sRGB.icc"), std::string::npos) << status.message;
  EXPECT_EQ(embeddedProfile(folder.file("bare.png")), "");
}

TEST(SaveImageFile, JpegQualityLevelsGrowFromNormalToSuperb) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  ScratchFolder folder;
  const cv::Mat ldr = photo(0.1);
  // Starting from 0, the strict comparison also demands that the first file is not empty; each
  // further level must then give a larger file than the one before.
  std::uintmax_t previous = 0;
  for (const int quality : {0, 1, 2}) {
    SaveOptions options;
    options.quality = quality;
    const std::string path = folder.file("q" + std::to_string(quality) + ".jpg");
    ASSERT_EQ(saveImageFile(path, ldr, options).code, 0);
    const std::uintmax_t size = std::filesystem::file_size(path);
    EXPECT_GT(size, previous) << "quality " << quality;
    previous = size;
  }
}

// Reads the tag through FreeImage directly, as the decoder's EXIF result is not asked for the
// camera. FIF_LOAD_NOPIXELS loads the header and metadata without decoding the picture. Gives an
// empty string if the file cannot be loaded or has no such tag.
std::string cameraMaker(const std::string& path) {
  FIBITMAP* bitmap = FreeImage_Load(FreeImage_GetFileType(path.c_str(), 0), path.c_str(), FIF_LOAD_NOPIXELS);
  FITAG* tag = nullptr;
  std::string maker;
  // The tag belongs to the bitmap, so its text is copied into the string before the bitmap is
  // unloaded.
  if (bitmap && FreeImage_GetMetadata(FIMD_EXIF_MAIN, bitmap, "Make", &tag) && FreeImage_GetTagValue(tag))
    maker = static_cast<const char*>(FreeImage_GetTagValue(tag));
  if (bitmap) FreeImage_Unload(bitmap);
  return maker;
}

TEST(SaveImageFile, CarriesTheSourcesExifWithTheOrientationResetToUpright) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  ScratchFolder folder;
  const std::string source = folder.file("source.jpg");
  writeJpegWithExif(source, photo(0.05),
                    {.orientation = 6, .exposureTime = {1, 125}, .fNumber = {8, 1}, .iso = 100, .make = "Test Camera"});
  const Zal::io::DecodeResult decoded = Zal::io::decodeImageFile(source);
  ASSERT_EQ(decoded.status.code, 0);
  const cv::Size upright = decoded.decoded.image.size();
  // The rest of the test depends on this: a picture higher than wide changes its size if it is
  // turned again, which a square one would not show.
  ASSERT_LT(upright.width, upright.height);

  SaveOptions options;
  options.metadataSource = source;
  for (const char* name : {"out.jpg", "out.tif"}) {
    // The pixels passed in are already upright. If orientation 6 were copied from the source, the
    // decoder would turn them once more, and width and height would come back swapped.
    ASSERT_EQ(saveImageFile(folder.file(name), decoded.decoded.image, options).code, 0) << name;
    const Zal::io::DecodeResult back = Zal::io::decodeImageFile(folder.file(name));
    ASSERT_EQ(back.status.code, 0) << back.status.message;
    EXPECT_EQ(back.decoded.image.size(), upright) << name << " was turned a second time";
  }
  // The JPEG carries the whole EXIF block, the camera and the shooting data.
  EXPECT_EQ(cameraMaker(folder.file("out.jpg")), "Test Camera");
  const Zal::io::ExifInfo exif = Zal::io::decodeImageFile(folder.file("out.jpg")).decoded.exif;
  EXPECT_EQ(exif.exposureText, "1/125 s");
  EXPECT_EQ(exif.apertureText, "f/8");
  EXPECT_EQ(exif.isoText, "ISO 100");
  // A source that cannot be read leaves the file without metadata, not unwritten.
  options.metadataSource = folder.file("missing.jpg");
  ASSERT_EQ(saveImageFile(folder.file("plain.jpg"), decoded.decoded.image, options).code, 0);
  EXPECT_EQ(Zal::io::decodeImageFile(folder.file("plain.jpg")).decoded.exif.isoText, "");
}

TEST(SaveImageFile, ReplacesAnExistingFileKeepingItsPermissions) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  ScratchFolder folder;
  const std::string path = folder.file("kept.png");
  writeBytes(path, "old contents");
  ::chmod(path.c_str(), 0600);
  ASSERT_EQ(saveImageFile(path, photo(0.02)).code, 0);
  EXPECT_EQ(decodeBack(path).size(), photo(0.02).size());
  struct stat info {};
  ::stat(path.c_str(), &info);
  // The mask drops the file type bits from the mode and leaves the permissions along with the
  // set-id and sticky bits.
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"kept.png"});
}

TEST(SaveImageFile, RefusesBadRequestsWithANegativeCodeAndAClearText) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  ScratchFolder folder;
  // A plain file used as a folder in a path makes the system answer "Not a directory"; the folder
  // below has the name of a picture and must not be replaced by one.
  writeBytes(folder.file("plain-file"), "x");
  std::filesystem::create_directory(folder.path() / "taken.png");
  const cv::Mat ldr = photo(0.02);
  const struct {
    std::string path;
    cv::Mat image;
    int code;
    const char* says;
  } cases[] = {
      {"", ldr, Zal::io::kInvalidArgument, "No file name"},
      {folder.file("x.png"), cv::Mat(), Zal::io::kInvalidArgument, "empty"},
      {folder.file("x.png"), cv::Mat(4, 4, CV_8UC4), Zal::io::kInvalidArgument, "3-channel"},
      {folder.file("x.gif"), ldr, Zal::io::kUnsupportedFormat, "suffix"},
      {folder.file("noSuffix"), ldr, Zal::io::kUnsupportedFormat, "suffix"},
      {folder.file("missing-folder/x.png"), ldr, Zal::io::kWriteFailed, "No such file"},
      {folder.file("plain-file/x.png"), ldr, Zal::io::kWriteFailed, "Not a directory"},
      {folder.file("taken.png"), ldr, Zal::io::kWriteFailed, "folder"},
  };
  for (const auto& c : cases) {
    const Zal::io::IoStatus status = saveImageFile(c.path, c.image);
    EXPECT_EQ(status.code, c.code) << c.path << ": " << status.message;
    EXPECT_NE(status.message.find(c.says), std::string::npos) << status.message;
    EXPECT_NE(status.message.find(c.path), std::string::npos) << status.message;
  }
  // Just the two entries made above may remain: no refused request leaves an output or a
  // temporary.
  EXPECT_EQ(folder.entries(), (std::vector<std::string>{"plain-file", "taken.png"}));
}

// Makes every write beyond `bytes` fail, as a full disk would, while it lives.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // Ignored before the limit is lowered, so there is no moment at which a write could end the
    // tests.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    // Lowers just the soft limit. The hard one stays, because an unprivileged process could not
    // raise it again in the destructor.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // Undone in reverse: the limit is lifted first, and the signal gets its old handler back only
  // when nothing can trigger it any more.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit saved_{};
  void (*previousHandler_)(int);
};

TEST(SaveImageFile, AFailedWriteLeavesTheExistingFileIntactAndNoTemporaryBehind) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  ScratchFolder folder;
  const cv::Mat ldr = photo(0.3);
  for (const char* name : {"full.png", "full.jpg", "full.tif", "full.bmp", "full.hdr", "full.exr"}) {
    const std::string path = folder.file(name);
    const std::string old = "the picture saved before, which must survive";
    writeBytes(path, old);
    Zal::io::IoStatus status;
    {
      // The limit holds for 4096 bytes, less than any of these files needs for this photo, but
      // enough for a write to begin and fail midway. It ends with the block, before the checks.
      FileSizeLimit limit(4096);
      status = saveImageFile(path, ldr);
    }
    EXPECT_LT(status.code, 0) << name;
    EXPECT_NE(status.message.find(path), std::string::npos) << status.message;
    EXPECT_EQ(readBytes(path), old) << name;
    // The old file is the single entry, so the partly written data is gone. It is removed below to
    // let the next format start from an empty folder.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{name});
    std::filesystem::remove(path);
  }
}

TEST(SaveImageFile, AReadOnlyFolderLeavesTheExistingFileIntact) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  ScratchFolder folder;
  const std::string path = folder.file("photo.jpg");
  const std::string old = readBytes(photoPath());
  writeBytes(path, old);
  // Read and search permission for everyone and write permission for no one: existing files can be
  // opened, but none can be created or renamed in the folder.
  std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                                  std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                                                  std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
  const cv::Mat image = photo(0.02);
  // As "nobody" when the tests run as root, for whom no folder is read-only.
  const std::string answer = tarnwick::testing::runUnprivileged([&] {
    const Zal::io::IoStatus status = saveImageFile(path, image);
    return std::to_string(status.code) + " " + status.message;
  });
  EXPECT_EQ(answer.substr(0, answer.find(' ')), std::to_string(Zal::io::kWriteFailed)) << answer;
  EXPECT_NE(answer.find(path), std::string::npos) << answer;
  EXPECT_NE(answer.find("Permission denied"), std::string::npos) << answer;
  EXPECT_EQ(readBytes(path), old);
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"photo.jpg"});
}

}  // namespace

namespace {

TEST(SaveImageFile, ASymbolicLinkIsFollowedAndStaysALink) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  ScratchFolder folder;
  std::filesystem::create_directory(folder.path() / "photos");
  const std::string real = folder.file("photos/real.png");
  writeBytes(real, "old contents");
  const std::string link = folder.file("link.png");
  // The target is relative, so it has to be resolved from the folder of the link and not from the
  // current directory of the process.
  std::filesystem::create_symlink("photos/real.png", link);
  ASSERT_EQ(saveImageFile(link, photo(0.02)).code, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(decodeBack(real).size(), photo(0.02).size());
  EXPECT_EQ(folder.entries(), (std::vector<std::string>{"link.png", "photos"}));
  // The check above lists the top folder; this one counts the entries beside the real file, where
  // a temporary could be left as well. The empty braces stand for the end iterator.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path() / "photos"), {}), 1);
}

TEST(SaveImageFile, AReadOnlyFileIsRefusedAndKept) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  ScratchFolder folder;
  const std::string path = folder.file("locked.png");
  writeBytes(path, "old contents");
  ::chmod(path.c_str(), 0444);
  // Replacing a file by a rename needs write permission on its folder, not on the file, and this
  // folder is writable. The refusal therefore has to come from a look at the file's own mode.
  const Zal::io::IoStatus status = saveImageFile(path, photo(0.02));
  EXPECT_EQ(status.code, Zal::io::kWriteFailed);
  EXPECT_NE(status.message.find("read-only"), std::string::npos) << status.message;
  EXPECT_EQ(readBytes(path), "old contents");
}

TEST(SaveImageFile, ANameAtTheFoldersLimitIsWrittenWithoutATemporaryLeft) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  ScratchFolder folder;
  // Names of 250 and 246 bytes, where common file systems allow 255: a temporary name made by
  // adding a mark to the full name would not fit. The second name has a two-byte UTF-8 character
  // at its middle, so that its length in bytes differs from its length in characters.
  const std::string names[] = {std::string(246, 'n').append(".png"),
                                std::string(120, 'x').append("\xC3\xA9").append(120, 'y').append(".png")};
  for (const std::string& name : names) {
    const Zal::io::IoStatus status = saveImageFile(folder.file(name), photo(0.02));
    EXPECT_EQ(status.code, 0) << status.message;
    EXPECT_EQ(folder.entries(), std::vector<std::string>{name});
    std::filesystem::remove(folder.file(name));
  }
}

// Only what a save of this program made is ever removed: a user's file that looks alike stays.
TEST(SaveImageFile, TemporariesOfKilledSavesAreRemovedOnceADayOld) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  ScratchFolder folder;
  // Makes a temporary the way a save does and closes it without finishing, which leaves what a
  // killed save would leave. Returns the bare file name, as the table below works with names
  // inside the folder.
  const auto madeBySave = [&](const std::string& served) {
    std::string path;
    const int fd = Zal::io::detail::createMarkedFile(folder.file(served), Zal::io::detail::kTemporaryMark, "", path);
    EXPECT_GE(fd, 0);
    ::close(fd);
    return std::filesystem::path(path).filename().string();
  };
  const std::string killed = madeBySave("killed.png"), running = madeBySave("running.png");
  const std::string made = madeBySave("altered.png");
  // Replaces the first letter after the leading dot and keeps the rest, so the mark is still there
  // but no longer agrees with the name it was made for.
  const std::string altered = ".A" + made.substr(2);
  std::filesystem::rename(folder.file(made), folder.file(altered));
  // Twice the age of one day, so the result does not hang on the exact moment of the save.
  const auto twoDaysAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(48);
  const struct {
    std::string name;
    bool old;
    bool removed;
  } files[] = {
      {killed, true, true},
      {running, false, false},  // perhaps a save in progress
      {".notes.txt.zaltmp.abc123", true, false},  // the user's, in the same style
      {altered, true, false},  // one letter changed: fails the check
      {killed.substr(1), true, false},  // not hidden
  };
  for (const auto& f : files) {
    // The marked files exist already and keep their contents; the other names are created here.
    // The time is set afterwards, because writing to a file would make it new again.
    if (!std::filesystem::exists(folder.file(f.name))) writeBytes(folder.file(f.name), "partial");
    if (f.old) std::filesystem::last_write_time(folder.file(f.name), twoDaysAgo);
  }
  // Saving any picture into the folder sets off the cleaning, even under a name that has nothing
  // to do with the old temporaries.
  ASSERT_EQ(saveImageFile(folder.file("new.png"), photo(0.02)).code, 0);
  for (const auto& f : files) EXPECT_EQ(std::filesystem::exists(folder.file(f.name)), !f.removed) << f.name;
}

// Both names must keep showing one file, with what the last save gave it or, after a failed save,
// what it held before.
TEST(SaveImageFile, AFileWithSeveralHardLinksIsWrittenThroughAndStaysOneFile) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  ScratchFolder folder;
  const std::string first = folder.file("photo.png"), second = folder.file("same-photo.png");
  writeBytes(first, "old contents");
  ::chmod(first.c_str(), 0640);
  std::filesystem::create_hard_link(first, second);
  const ino_t inode = statusOf(first).st_ino;
  // Replacing the file by a rename would give one name a new inode and leave the other with the
  // old data and a link count of 1. The same inode under both names, with the count still 2,
  // proves that the data was written into the existing file.
  const auto expectOneFile = [&] {
    EXPECT_EQ(statusOf(first).st_ino, inode);
    EXPECT_EQ(statusOf(second).st_ino, inode);
    EXPECT_EQ(statusOf(first).st_nlink, 2u);
    EXPECT_EQ(statusOf(first).st_mode & 07777, 0640u);
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"photo.png", "same-photo.png"}));
  };

  // Larger than before, then smaller: the file grows and is cut to the new data's length.
  for (const double megapixels : {0.3, 0.02}) {
    // Saved under one name and read under the other. After the smaller picture, bytes left over
    // from the larger one would show that the file was not cut.
    ASSERT_EQ(saveImageFile(second, photo(megapixels)).code, 0);
    expectOneFile();
    EXPECT_EQ(decodeBack(first).size(), photo(megapixels).size());
  }

  const std::string saved = readBytes(first);
  const cv::Mat larger = photo(0.3);
  Zal::io::IoStatus status;
  {
    // The limit lies 1024 bytes above the old size: a copy of the old data still fits, but the
    // larger picture does not. The save thus fails after it may have begun to overwrite, and has
    // to put the old bytes back.
    FileSizeLimit limit(saved.size() + 1024);  // the new data cannot be completed
    status = saveImageFile(first, larger);
  }
  EXPECT_EQ(status.code, Zal::io::kWriteFailed) << status.message;
  EXPECT_EQ(readBytes(second), saved);
  expectOneFile();

  // The old data, kept aside before the file is overwritten, cannot be: nothing is written.
  {
    // Half the old size is too little for the copy of the old data, while the tiny picture itself
    // would fit. A save that skipped the copy would succeed here and fail the test.
    FileSizeLimit limit(saved.size() / 2);
    status = saveImageFile(first, cv::Mat(8, 8, CV_8UC3, cv::Scalar(1, 2, 3)));
  }
  EXPECT_EQ(status.code, Zal::io::kWriteFailed) << status.message;
  EXPECT_EQ(readBytes(second), saved);
  expectOneFile();
}

// Run in a child: without the fix the file-size signal ends the process.
TEST(SaveImageFile, AFileSizeLimitFailsTheSaveInsteadOfEndingTheProgram) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  ScratchFolder folder;
  const std::string path = folder.file("big.bmp");
  const cv::Mat image = photo(0.3);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The default action is restored in the child, so the save has to deal with the signal by
    // itself; a handler inherited from the test program would hide that.
    std::signal(SIGXFSZ, SIG_DFL);
    // Soft and hard limit are both lowered, which cannot be taken back without privileges. That is
    // harmless in a child that ends right after the save.
    rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // The child reports through its exit code alone, 0 for the expected failure and 1 for anything
    // else. It leaves with _exit, so the destructors and exit handlers it copied from the parent
    // do not run a second time.
    const Zal::io::IoStatus status = saveImageFile(path, image);
    ::_exit(status.code == Zal::io::kWriteFailed && status.message.find(path) != std::string::npos ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Ending by a signal and ending with a wrong code are told apart: this check names the signal,
  // the next one looks at the child's own verdict.
  EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(folder.entries().empty());
}

}  // namespace

// Rows whose bytes are no multiple of four are padded in a BMP file: the padding holds zeros, not
// whatever the memory held before, so that the same picture always gives the same file.
TEST(SaveImageFile, BmpRowPaddingHoldsZeros) {
  ScratchFolder folder;
  // Three widths for the three possible amounts of padding: rows of 15, 18 and 21 bytes are filled
  // up to 16, 20 and 24.
  for (const int width : {5, 6, 7}) {
    cv::Mat picture(9, width, CV_8UC3, cv::Scalar(10, 20, 30));
    // Freed blocks full of ones, of about the pixels' size, for the save's allocations to reuse.
    std::vector<std::vector<std::uint8_t>> junk;
    // Blocks of 64 to 1016 bytes in steps of 8 surround the 144, 180 and 216 bytes that nine
    // padded rows take. After clear() the allocator may hand them out again with their old
    // contents.
    for (std::size_t bytes = 64; bytes < 1024; bytes += 8) junk.emplace_back(bytes, 0xff);
    junk.clear();
    const std::string path = folder.file("padded.bmp");
    ASSERT_EQ(saveImageFile(path, picture, {}).code, 0) << width;
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(file.size(), 14u);
    // Bytes 10 to 13 of a BMP file give the offset of the pixel data, lowest byte first. The last
    // one is widened to unsigned before the shift, as shifting it by 24 could reach the sign bit
    // of an int.
    const std::uint32_t pixels = file[10] | file[11] << 8 | file[12] << 16 | std::uint32_t(file[13]) << 24;
    // Adding 3 and clearing the two lowest bits rounds up to a multiple of four: 15 + 3 = 18 gives
    // 16, and 21 + 3 = 24 stays 24.
    const std::size_t rowBytes = 3 * std::size_t(width), pitch = (rowBytes + 3) & ~std::size_t(3);
    // The exact size confirms the computed pitch, so the loop below looks at padding and not at
    // pixels, and stays inside the data.
    ASSERT_EQ(file.size(), pixels + pitch * 9) << width;
    for (int row = 0; row < 9; ++row)
      for (std::size_t b = rowBytes; b < pitch; ++b) EXPECT_EQ(file[pixels + row * pitch + b], 0) << width << " row " << row;
  }
}
