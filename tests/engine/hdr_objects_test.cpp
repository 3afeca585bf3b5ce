// The merge and tone-mapping objects on real exposures, as the tone-mapping and save workers set
// them up on the installed projects.
#include "hdr/bracket_fixture.h"
#include "io/io_fixtures.h"
#include "worker_checks.h"
#include "worker_setup.h"

#include "support/test_images.h"
#include "zal/io/image_encoder.h"
#include "support/photographs.h"
#include "support/sanitizer_sweep.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

namespace {

using namespace zal_testing;
using zal_io_test::ScratchFolder;

// Runs the merge and tone-mapping objects from end to end on bracketed photographs and inspects
// what they leave behind. Apart from the empty-source test, the tests import sources into a
// client, hand that client to a tone-mapping or save worker, and then read its entities, the
// worker's log or the written file. The client holds the state between workers: a second tone
// mapping on the same client finds the merge result of the first. Stage messages in the log tell
// which steps have run.
bool allFinite(const cv::Mat& image) { return cv::checkRange(image); }

TEST(HdrObjects, ThreeExposuresMergeIntoHdrAndEachMethodFillsTheLdrCache) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  const QString paths = bracketPaths("Flowers");
  const cv::Mat darkest = tarnwick::testing::loadBracketSet("Flowers")[0];
  // Each type starts from a fresh import. A later tone mapping on the same client keeps the merge
  // result, so without this only type 0 would run the merge.
  for (int type = 0; type <= 3; ++type) {
    ImportedClient imported(paths);
    ToneMappingWorker worker(imported.client, {type, {58, 45, 42, 0, 58}, false, false, paths});
    const auto [code, message] = worker.run();
    ASSERT_EQ(code, 0) << type << ": " << message.toStdString();

    const cv::Mat merged = entityImage(imported.client.entity("MergeResultImageEntity"));
    ASSERT_EQ(merged.type(), CV_32FC3) << type;
    EXPECT_EQ(merged.size(), cv::Size(1080, 720)) << type;
    EXPECT_TRUE(allFinite(merged)) << type;
    double brightest = 0;
    // reshape(1) views the three interleaved channels as one, so the maximum is taken over all
    // channel values without copying pixels.
    cv::minMaxLoc(merged.reshape(1), nullptr, &brightest);
    EXPECT_GT(brightest, 1.0) << type << ": the bright parts of the scene lie above white";

    const cv::Mat ldr = entityImage(imported.client.entity("LDRCacheImageEntity"));
    ASSERT_EQ(ldr.type(), CV_8UC3) << type;
    EXPECT_EQ(ldr.size(), cv::Size(1080, 720)) << type;
    EXPECT_LT(zal_hdr_test::clippedShare(ldr, darkest), 0.02) << type;
    // Channel 1 is green in OpenCV's BGR order; a mean above 40 of 255 rules out a nearly black
    // result.
    EXPECT_GT(cv::mean(ldr)[1], 40.0) << type;
    EXPECT_TRUE(loggedStage(worker.log(), 2, "Tone Mapping...")) << type;
  }
}

TEST(HdrObjects, TheMergeSwitchesReachTheComputation) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  const QString paths = bracketPaths("Flowers");
  const struct {
    bool alignment, antiGhost;
  } cases[] = {{true, true}, {false, false}, {true, false}, {false, true}};
  // Under a sanitizer the first: both switched on, the merge runs every stage the others run.
  for (const auto& c : tarnwick::testing::sweep(cases)) {
    ImportedClient imported(paths);
    ToneMappingWorker worker(imported.client, {1, {58, 45, 42, 0, 58}, c.alignment, c.antiGhost, paths});
    ASSERT_EQ(worker.run().first, 0);
    // A stage must be logged exactly when its switch is on. The mixed cases would show the two
    // switches being swapped on their way to the merge.
    EXPECT_EQ(loggedStage(worker.log(), 9, "Aligning images..."), c.alignment) << c.alignment << c.antiGhost;
    EXPECT_EQ(loggedStage(worker.log(), 8, "Deghosting..."), c.antiGhost) << c.alignment << c.antiGhost;
  }
}

TEST(HdrObjects, ALaterToneMappingKeepsTheMergeResultAndChangesTheLdrCache) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  const QString paths = bracketPaths("Flowers");
  ImportedClient imported(paths);
  Zal::CImageEntity& merged = imported.client.entity("MergeResultImageEntity");
  ASSERT_EQ(ToneMappingWorker(imported.client, {0, {58, 45, 42, 0, 58}, false, false, paths}).run().first, 0);
  // The address of the merged pixels stands for the merge result itself: if it is unchanged after
  // the second run, the same buffer is still in place.
  const char* mergedPixels = merged.getImage(0)->imageData;
  const cv::Mat plain = entityImage(imported.client.entity("LDRCacheImageEntity"));

  // This run differs in the type, the first setting and the alignment switch. Aligning belongs to
  // the merge, which is already done, so asking for it here must not start that stage.
  ToneMappingWorker again(imported.client, {1, {100, 45, 42, 0, 58}, true, false, paths});
  ASSERT_EQ(again.run().first, 0);
  EXPECT_EQ(merged.getImage(0)->imageData, mergedPixels);
  EXPECT_FALSE(loggedStage(again.log(), 9, "Aligning images..."));
  EXPECT_GT(zal_io_test::meanDifference(entityImage(imported.client.entity("LDRCacheImageEntity")), plain), 2.0);
}

TEST(HdrObjects, ASinglePicturePassesThroughAsTheSource) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  ScratchFolder folder;
  const std::string path = folder.file("single16.tif");
  cv::Mat picture16;
  // The factor 257 spreads 8 bits over 16 exactly: 255 becomes 65535 and 100 becomes 25700.
  // Multiplying by 1/257 further down leads back to the same 8-bit values, so the last check can
  // demand a difference of exactly zero.
  zal_io_test::photo(0.05).convertTo(picture16, CV_16U, 257.0);
  Zal::io::SaveOptions sixteenBits;
  sixteenBits.tiff16 = true;
  ASSERT_EQ(Zal::io::saveImageFile(path, picture16, sixteenBits).code, 0);
  ImportedClient imported(QString::fromStdString(path));
  ASSERT_EQ(ToneMappingWorker(imported.client, {1, {58, 45, 42, 0, 58}, false, false, {}}).run().first, 0);
  const cv::Mat merged = entityImage(imported.client.entity("MergeResultImageEntity"));
  EXPECT_EQ(merged.type(), CV_16UC3);
  const cv::Mat ldr = entityImage(imported.client.entity("LDRCacheImageEntity"));
  ASSERT_EQ(ldr.type(), CV_8UC3);
  cv::Mat expected;
  picture16.convertTo(expected, CV_8U, 1.0 / 257.0);
  EXPECT_EQ(zal_io_test::meanDifference(ldr, expected), 0.0);
}

TEST(HdrObjects, AnEmptySourceFailsWithAClearText) {
  // Nothing has been imported into this client, so the merge has no pictures to work on and the
  // LDR cache must stay empty.
  Client empty;
  ToneMappingWorker worker(empty, {});
  const auto [code, message] = worker.run();
  EXPECT_LT(code, 0);
  EXPECT_EQ(message, "AlgorithmMerge: There are no images to merge.");
  EXPECT_EQ(empty.entity("LDRCacheImageEntity").getImageCount(), 0);
}

TEST(HdrObjects, TheSaveRoadMergesToneMapsEditsAndWritesEachFormat) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  const QString paths = bracketPaths("Flowers");
  ImportedClient imported(paths);
  ScratchFolder folder;
  const struct {
    const char* name;
    bool tiff16;
    int type;
  } cases[] = {{"road.jpg", false, CV_8UC3}, {"road16.tif", true, CV_16UC3}};
  // Both formats are saved from one import, so the second save works on a client that the first
  // has already used, and it must still log a tone mapping of its own.
  for (const auto& c : cases) {
    const std::string path = folder.file(c.name);
    SaveWorker worker(imported.client, {QString::fromStdString(path), paths, 0, 2, c.tiff16});
    const auto [code, message] = worker.run();
    ASSERT_EQ(code, 0) << c.name << ": " << message.toStdString();
    EXPECT_TRUE(loggedStage(worker.log(), 2, "Tone Mapping...")) << c.name;
    const cv::Mat saved = decodeBack(path);
    EXPECT_EQ(saved.size(), cv::Size(1080, 720)) << c.name;
    EXPECT_EQ(saved.type(), c.type) << c.name;
    // A 16-bit channel value is 257 times its 8-bit counterpart, so the floor of 40 becomes 10280
    // for the TIFF.
    EXPECT_GT(cv::mean(saved)[1], c.tiff16 ? 40.0 * 257 : 40.0) << c.name;
  }
}

TEST(HdrObjects, AnHdrSaveHoldsTheMergedRadianceOrASinglePicturesLinearImage) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  const QString frames = bracketPaths("Flowers");
  const struct {
    QString sources;
    bool aboveWhite;  // where the scene is bright, its radiance lies above display white
  } cases[] = {{frames, true}, {frames.section(';', 1, 1), false}};
  // The second case is one exposure alone: section(';', 1, 1) picks the second of the joined
  // paths.
  for (const auto& c : cases) {
    ImportedClient imported(c.sources);
    ScratchFolder folder;
    const std::string path = folder.file("scene.hdr");
    SaveWorker worker(imported.client, {QString::fromStdString(path), c.sources});
    const auto [code, message] = worker.run();
    ASSERT_EQ(code, 0) << message.toStdString();
    const cv::Mat saved = decodeBack(path);
    ASSERT_EQ(saved.type(), CV_32FC3);
    EXPECT_EQ(saved.size(), cv::Size(1080, 720));
    EXPECT_TRUE(allFinite(saved));
    cv::Mat grey;
    cv::cvtColor(saved, grey, cv::COLOR_BGR2GRAY);
    // The comparison gives a mask whose non-zero pixels are counted. More than 1 percent of the
    // picture, 7776 of 1080 x 720 = 777600 pixels, must lie above 1.0 for the merge and must not
    // for the single picture.
    EXPECT_EQ(double(cv::countNonZero(grey > 1.0)) / double(grey.total()) > 0.01, c.aboveWhite) << c.aboveWhite;
    EXPECT_GT(cv::mean(grey)[0], 0.05) << c.aboveWhite;
  }
}

}  // namespace
