// The save object on real files, as the save worker sets it up on the installed project.
#include "io/io_fixtures.h"
#include "worker_checks.h"
#include "worker_setup.h"

#include "support/test_images.h"
#include "support/unprivileged.h"

#include "zal/io/color_conversion.h"
#include "zal/io/image_decoder.h"
#include "zal/io/image_encoder.h"
#include "support/photographs.h"
#include "support/sanitizer_sweep.h"

#include <FreeImage.h>
#include <gtest/gtest.h>
#include <opencv2/core/core_c.h>

#include <filesystem>

namespace {

using namespace zal_testing;
using tarnwick::testing::testdataPath;
using zal_io_test::ScratchFolder;

// One imported client serves all the rows, with a new SaveWorker for each. The saved file is
// decoded again and compared with the picture that the same worker left in its OutputImageEntity,
// so no stored reference picture is involved.
TEST(Save, WritesEveryFormatOfTheSuffixFromTheRenderedPictureAtFullSize) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  ImportedClient imported(bracketPaths("Flowers"));
  ScratchFolder folder;
  // JPEG loses detail, so its rows allow a mean difference of 2. The other formats are lossless
  // and must give back the same samples, hence the tolerance of 0.
  const struct {
    const char* name;
    bool tiff16;
    int type;
    double meanTolerance;
  } cases[] = {
      {"out.jpg", false, CV_8UC3, 2.0},
      {"out16.TIFF", true, CV_16UC3, 0.0},
      {"out.JPEG", false, CV_8UC3, 2.0},
      {"out.png", false, CV_8UC3, 0.0},
      {"out.bmp", false, CV_8UC3, 0.0},
      {"out.tif", false, CV_8UC3, 0.0},
  };
  // Every save runs the same chain of workers; the formats differ in the writer and the depth it
  // writes. Under a sanitizer the first two: eight bits and sixteen.
  for (const auto& c : tarnwick::testing::sweep(cases, 2)) {
    const std::string path = folder.file(c.name);
    SaveWorker worker(imported.client, {QString::fromStdString(path), bracketPaths("Flowers"), 0, 2, c.tiff16});
    const auto [code, message] = worker.run();
    ASSERT_EQ(code, 0) << c.name << ": " << message.toStdString();
    EXPECT_TRUE(loggedStage(worker.log(), 6, "Saving image...")) << c.name;

    const cv::Mat saved = decodeBack(path);
    EXPECT_EQ(saved.size(), cv::Size(1080, 720)) << c.name;
    ASSERT_EQ(saved.type(), c.type) << c.name;
    // The file holds the picture the edit chain rendered.
    cv::Mat rendered = entityImage(worker.base(), "OutputImageEntity");
    ASSERT_EQ(rendered.type(), CV_8UC3);
    // The factor 257 is 65535 / 255, so it stretches eight bits over the whole 16-bit range: 255
    // becomes 65535 and 200 becomes 51400. With a tolerance of 0, the 16-bit file must hold
    // exactly these widened values.
    if (c.tiff16) rendered.convertTo(rendered, CV_16U, 257.0);
    EXPECT_LE(zal_io_test::meanDifference(saved, rendered), c.meanTolerance) << c.name;
  }
}

TEST(Save, RadianceFilesHoldTheMergedHdrImage) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  ScratchFolder folder;
  cv::Mat radiance;
  // A sample of 255 becomes 40.0 and one of 192 becomes about 30.1, so the scene reaches far above
  // 1.0. The check on the brightest sample at the end of the loop relies on this scale.
  zal_io_test::photo(0.1).convertTo(radiance, CV_32F, 40.0 / 255.0);
  const std::string source = folder.file("scene.exr");
  ASSERT_EQ(Zal::io::saveImageFile(source, radiance).code, 0);
  ImportedClient imported(QString::fromStdString(source));

  const struct {
    const char* name;
    double tolerance;  // relative; Radiance files keep 8-bit mantissas
  } cases[] = {{"out.hdr", 0.01}, {"out.exr", 1e-6}, {"OUT.HDR", 0.01}};  // upper case: no merge switch, same file
  for (const auto& c : cases) {
    const std::string path = folder.file(c.name);
    SaveWorker worker(imported.client, {QString::fromStdString(path), QString::fromStdString(source)});
    const auto [code, message] = worker.run();
    ASSERT_EQ(code, 0) << c.name << ": " << message.toStdString();
    const cv::Mat saved = decodeBack(path);
    ASSERT_EQ(saved.type(), CV_32FC3) << c.name;
    const cv::Mat merged = entityImage(worker.base(), "MergeResultImageEntity");
    ASSERT_EQ(merged.type(), CV_32FC3);
    // The summed absolute error is divided by the summed magnitude of the merged picture, which
    // gives a relative error that does not depend on the picture's size. A tolerance of 0.01
    // therefore means one percent overall, not per pixel.
    EXPECT_LE(cv::norm(saved, merged, cv::NORM_L1) / cv::norm(merged, cv::NORM_L1), c.tolerance) << c.name;
    double brightest = 0;
    // minMaxLoc takes single-channel arrays, so the three channels are first laid out as one. A
    // maximum above 30 shows that the bright values were not cut to a display range on the way to
    // the file.
    cv::minMaxLoc(saved.reshape(1), nullptr, &brightest);
    EXPECT_GT(brightest, 30.0) << c.name;
  }
}

// Returns the raw bytes of the embedded ICC profile. The result is empty both when the file cannot
// be loaded and when it has no profile, so a caller cannot tell the two apart. The pixels are not
// needed and are not loaded.
std::string profileOf(const std::string& path) {
  FIBITMAP* bitmap = FreeImage_Load(FreeImage_GetFileType(path.c_str(), 0), path.c_str(), FIF_LOAD_NOPIXELS);
  if (!bitmap) return {};
  const FIICCPROFILE* profile = FreeImage_GetICCProfile(bitmap);
  // The profile's data belongs to the bitmap, so it is copied into the string before the bitmap is
  // unloaded.
  std::string bytes = profile && profile->data ? std::string(static_cast<const char*>(profile->data), profile->size) : std::string();
  FreeImage_Unload(bitmap);
  return bytes;
}

TEST(Save, TheFileIsInTheOutputColourSpaceAndCarriesTheFirstSourcesExif) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  ScratchFolder folder;
  const auto frames = tarnwick::testing::loadBracketSet("Flowers", 0.1);
  QStringList sources;
  for (int i = 0; i < 3; ++i) {
    const std::string path = folder.file("shot" + std::to_string(i) + ".jpg");
    // The shift divides the shutter speed by four per frame: 500, 125, 31, so the exposures are
    // 1/500, 1/125 and 1/31 s. As they all differ, the "1/500 s" expected at the end can only come
    // from the first source.
    zal_io_test::writeJpegWithExif(path, frames[i], {.exposureTime = {1, 500u >> (2 * i)}, .fNumber = {8, 1}, .iso = 200});
    sources << QString::fromStdString(path);
  }
  ImportedClient imported(sources.join(';'));
  const std::string program = tarnwick::testing::programFolder();
  for (const int colorSpace : {Zal::io::kSRGB, Zal::io::kAdobeRGB, Zal::io::kProPhoto}) {
    const std::string path = folder.file("out" + std::to_string(colorSpace) + ".tif");
    SaveWorker worker(imported.client, {QString::fromStdString(path), sources.join(';'), colorSpace});
    ASSERT_EQ(worker.run().first, 0);
    const cv::Mat rendered = entityImage(worker.base(), "OutputImageEntity");
    // The expected picture is made from the worker's own sRGB rendering with the library's
    // conversion. TIFF is lossless, so the decoded file must equal it sample for sample.
    const cv::Mat expected = Zal::io::convertFromSRGB(rendered, colorSpace, program);
    EXPECT_EQ(zal_io_test::maxDifference(decodeBack(path), expected), 0) << colorSpace;
    // Guards the comparison above: if the conversion hardly changed this picture, a file saved
    // without any conversion could pass as well.
    if (colorSpace != Zal::io::kSRGB) EXPECT_GT(zal_io_test::maxDifference(expected, rendered), 10) << colorSpace;
    EXPECT_EQ(profileOf(path), zal_io_test::readBytes(program + "/" + Zal::io::profileFileName(colorSpace))) << colorSpace;
  }
  // Photographs carry their EXIF block in JPEG files.
  const std::string jpeg = folder.file("out.jpg");
  ASSERT_EQ(SaveWorker(imported.client, {QString::fromStdString(jpeg), sources.join(';')}).run().first, 0);
  EXPECT_EQ(Zal::io::decodeImageFile(jpeg).decoded.exif.exposureText, "1/500 s");
}

// Points the save object at `path` and runs it alone: code and text.
std::pair<int, std::string> saveAs(Zal::CAlgorithmSave& save, const std::string& path) {
  // The object is disabled while its path changes and enabled again before it runs, the same order
  // SaveWorker uses for its settings.
  save.setEnabled(false);
  save.setSaveImagePath(QString::fromStdString(path));
  save.setEnabled(true);
  save.execute(false);
  QString message;
  const int code = save.getLastError(&message);
  return {code, message.toStdString()};
}

TEST(Save, AFailedSaveGivesANegativeCodeAClearTextAndLeavesTheOldFileIntact) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  ImportedClient imported(bracketPaths("Flowers"));
  ScratchFolder folder;
  ScratchFolder locked;
  // The picture is rendered once; then only the save object runs.
  SaveWorker worker(imported.client, {QString::fromStdString(folder.file("first.png")), bracketPaths("Flowers")});
  // This run has to succeed, because the cases below reuse this worker and its rendered picture
  // and change only the path.
  ASSERT_EQ(worker.run().first, 0);
  const std::string old = "the picture saved before, which must survive";
  const struct {
    std::string path;
    bool unprivileged;  // run as a user who may not write into `locked`
    const char* says;
  } cases[] = {
      {locked.file("kept.jpg"), true, "Permission denied"},
      {folder.file("kept.xyz"), false, "suffix"},
      {folder.file("taken.jpg"), false, "a folder has that name"},
      {folder.file("missing/kept.jpg"), false, "No such file"},
  };
  zal_io_test::writeBytes(locked.file("kept.jpg"), old);
  zal_io_test::writeBytes(folder.file("kept.xyz"), old);
  std::filesystem::create_directory(folder.file("taken.jpg"));
  namespace fs = std::filesystem;
  // Write permission is removed only after the old file has been put into the folder. Reading
  // stays allowed, so the entries and the old bytes can still be checked.
  fs::permissions(locked.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write, fs::perm_options::remove);
  for (const auto& c : cases) {
    const auto before = std::make_pair(folder.entries(), locked.entries());
    std::pair<int, std::string> result;
    if (c.unprivileged) {
      // Code and text come back as one string, split at the first space: "-1 Permission denied"
      // gives -1 and "Permission denied". Later spaces stay in the text.
      const std::string answer = tarnwick::testing::runUnprivileged([&] {
        const auto [code, message] = saveAs(worker.save(), c.path);
        return std::to_string(code) + " " + message;
      });
      result = {std::stoi(answer), answer.substr(answer.find(' ') + 1)};
    } else {
      result = saveAs(worker.save(), c.path);
    }
    EXPECT_LT(result.first, 0) << c.path;
    EXPECT_NE(result.second.find(c.says), std::string::npos) << result.second;
    EXPECT_NE(result.second.find(c.path), std::string::npos) << result.second;
    // Nothing new beside the old file, which keeps every byte.
    EXPECT_EQ(std::make_pair(folder.entries(), locked.entries()), before) << c.path;
    // Applies to the two paths where an old file was written. The other two are a folder and a
    // path in a folder that does not exist, so they have no bytes to compare.
    if (fs::is_regular_file(c.path)) EXPECT_EQ(zal_io_test::readBytes(c.path), old) << c.path;
  }
}

// The worker's run is not called and the client has imported nothing, so the save object finds
// nothing to write. The suffix alone decides which picture it reports as absent: the rendered one
// for .jpg, the HDR one for .exr.
TEST(Save, WithoutAPictureToWriteNothingIsWritten) {
  Client empty;
  ScratchFolder folder;
  SaveWorker worker(empty, {});
  const struct {
    const char* name;
    const char* says;
  } cases[] = {{"out.jpg", "There is no picture to save"}, {"out.exr", "There is no HDR image to save"}};
  for (const auto& c : cases) {
    const auto [code, message] = saveAs(worker.save(), folder.file(c.name));
    EXPECT_LT(code, 0) << c.name;
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
    EXPECT_NE(message.find(c.name), std::string::npos) << message;
  }
  EXPECT_TRUE(folder.entries().empty());
}

}  // namespace
