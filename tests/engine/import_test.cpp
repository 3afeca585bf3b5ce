// The importers on real files, as the import worker sets them up on the installed project.
#include "image_entity.h"
#include "io/io_fixtures.h"
#include "worker_setup.h"

#include "support/test_images.h"

#include "zal/image_importer.h"

#include "zal/io/image_decoder.h"
#include "zal/io/image_encoder.h"
#include "support/photographs.h"

#include <gtest/gtest.h>
#include <opencv2/core/core_c.h>
#include <opencv2/imgproc.hpp>

#include <thread>

namespace {

using namespace zal_testing;
using tarnwick::testing::testdataPath;
using zal_io_test::ScratchFolder;

// Drives the importers on photographs and on files written into scratch folders, and checks what
// reaches the client's entities. Paths go in as one string joined by semicolons. A worker's run
// returns a code, a message and the source size, while pictures, EXIF texts and shooting data
// arrive in the entities. A failed run gives a negative code and a message, and leaves the source
// entity empty. The pixel-limit test does without the worker and executes the importer of an
// installed instance directly.
QString bracketFile(int k) { return QString::fromStdString(testdataPath("brackets/Flowers/Flowers" + std::to_string(k) + ".jpg")); }
// File numbers start at 1 but the vector from loadBracketSet starts at 0, so bracketFile(2) is its
// frame [1].
QString flowers() { return bracketFile(1) + ";" + bracketFile(2) + ";" + bracketFile(3); }

// Wraps the entity's own pixels without copying them, so the result must not be kept beyond a
// change of the entity's images. The callers here use it within one expression.
cv::Mat pixels(const Zal::CImageEntity& entity, int index) { return cv::cvarrToMat(entity.getImage(index)); }

// Code, exact text and information level must all match in the same message; the same text logged
// as an error does not count.
bool hasStage(const LogCollector& log, int code, const QString& text) {
  for (const auto& message : log.messages())
    if (message.code == code && message.text == text && message.level == Zal::LML_Information) return true;
  return false;
}

TEST(Import, ThreeFramesFillTheSourceEntityAtFullSizeInTheirOrder) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  Client client;
  ImportWorker worker(client, flowers());
  const ImportOutcome outcome = worker.run();
  ASSERT_EQ(outcome.code, 0) << outcome.message.toStdString();
  EXPECT_TRUE(outcome.message.isEmpty());
  EXPECT_EQ(outcome.sourceWidth, 1080);
  EXPECT_EQ(outcome.sourceHeight, 720);

  Zal::CImageEntity& source = client.entity("SourceImageEntity");
  ASSERT_EQ(source.getImageCount(), 3);
  EXPECT_EQ(source.getDepth(), 8);
  EXPECT_EQ(source.getWidth(), 1080);
  EXPECT_EQ(source.getHeight(), 720);
  const auto frames = tarnwick::testing::loadBracketSet("Flowers");
  // Holding each image against the frame with the same index checks the order along with the
  // content.
  for (int i = 0; i < 3; ++i) EXPECT_LE(zal_io_test::meanDifference(pixels(source, i), frames[i]), 0.5) << i;
  // Three texts even for photographs without EXIF.
  EXPECT_EQ(source.getExifInfo().size(), 3);
  // Exposures are not a merge result: none is left there.
  EXPECT_EQ(client.entity("MergeResultImageEntity").getImageCount(), 0);
  EXPECT_TRUE(hasStage(worker.log(), 1, "Loading image..."));
}

TEST(Import, CarriesTheFirstFilesExifTextsAndEveryFramesShootingData) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  ScratchFolder folder;
  const auto frames = tarnwick::testing::loadBracketSet("Flowers", 0.05);
  // Each frame gets an exposure time of its own, so data that ended up on the wrong frame would be
  // noticed.
  const std::uint32_t denominators[] = {500, 125, 30};
  QStringList paths;
  for (int i = 0; i < 3; ++i) {
    const std::string path = folder.file("shot" + std::to_string(i) + ".jpg");
    // Times and f-numbers are written as fractions: {1, 500} is 1/500 s and {8, 1} is f/8.
    zal_io_test::writeJpegWithExif(path, frames[i], {.exposureTime = {1, denominators[i]}, .fNumber = {8, 1}, .iso = 100});
    paths << QString::fromStdString(path);
  }
  Client client;
  ImportWorker worker(client, paths.join(';'));
  ASSERT_EQ(worker.run().code, 0);
  Zal::CImageEntity& source = client.entity("SourceImageEntity");
  EXPECT_EQ(source.getExifInfo(), (QStringList{"1/500 s", "f/8", "ISO 100"}));
  // The merge orders and scales the frames by their shooting data, which travels with them.
  const Zal::detail::ImageSet set = dynamic_cast<Zal::detail::ImageEntity&>(source).images();
  ASSERT_EQ(set.frameExif.size(), 3u);
  // A frame without an exposure time compares as 0 and fails, since none of the expected values is
  // 0.
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(set.frameExif[i].exposureTime.value_or(0), 1.0 / denominators[i]);
}

TEST(Import, ASingleHdrFileIsTheMergeResultToo) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  ScratchFolder folder;
  cv::Mat radiance;
  // An 8-bit 255 becomes 40.0, far above display white at 1.0. The check for more than 30 below is
  // met by any channel value from 192 up, as 30 x 255 / 40 = 191.25.
  zal_io_test::photo(0.05).convertTo(radiance, CV_32F, 40.0 / 255.0);
  // The second ending is in capitals, so the file type has to be recognised whatever the case of
  // its letters.
  for (const char* name : {"scene.hdr", "scene.EXR"}) {
    const std::string path = folder.file(name);
    ASSERT_EQ(Zal::io::saveImageFile(path, radiance).code, 0);
    Client client;
    ImportWorker worker(client, QString::fromStdString(path));
    const ImportOutcome outcome = worker.run();
    ASSERT_EQ(outcome.code, 0) << outcome.message.toStdString();
    EXPECT_EQ(outcome.sourceWidth, radiance.cols);
    for (const char* entity : {"SourceImageEntity", "MergeResultImageEntity"}) {
      const Zal::CImageEntity& images = client.entity(entity);
      ASSERT_EQ(images.getImageCount(), 1) << name << " " << entity;
      EXPECT_EQ(images.getDepth(), 32) << entity;
      // Radiance above display white is kept.
      double brightest = 0;
      cv::minMaxLoc(pixels(images, 0).reshape(1), nullptr, &brightest);
      EXPECT_GT(brightest, 30.0) << entity;
    }
  }
}

TEST(Import, IconImportFitsTheTargetAndReportsTheOriginalSize) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  // The icon keeps the proportions of the 1080 by 720 photograph, and in both boxes the width is
  // the limit. In 280 by 200 the height is 720 x 280 / 1080 = 186.7, rounded to 187; in 10 by 10
  // it is 6.67, rounded to 7.
  const struct {
    const char* entity;
    int width, height;
    cv::Size icon;
  } cases[] = {
      {"IconImageEntity", 280, 200, {280, 187}},  // the photo strip
      {"HDRIconImageEntity", 10, 10, {10, 7}},    // the exposure chooser compares only sizes
  };
  for (const auto& c : cases) {
    Client client;
    ImportWorker worker(client, bracketFile(2), c.entity, c.width, c.height);
    const ImportOutcome outcome = worker.run();
    ASSERT_EQ(outcome.code, 0) << outcome.message.toStdString();
    EXPECT_EQ(outcome.sourceWidth, 1080);
    EXPECT_EQ(outcome.sourceHeight, 720);
    const Zal::CImageEntity& icon = client.entity(c.entity);
    ASSERT_EQ(icon.getImageCount(), 1);
    EXPECT_EQ(cv::Size(icon.getWidth(), icon.getHeight()), c.icon);
    // The icon shows the picture: the same mean colour as the photograph.
    const cv::Scalar expected = cv::mean(tarnwick::testing::loadBracketSet("Flowers")[1]);
    // NORM_INF takes the largest difference among the channels, so no single colour may be off by
    // more than 4 levels.
    EXPECT_LE(cv::norm(cv::mean(pixels(icon, 0)) - expected, cv::NORM_INF), 4.0);
    // Icon imports touch neither the source entity nor the progress display.
    EXPECT_EQ(client.entity("SourceImageEntity").getImageCount(), 0);
    // Stage messages carry a code other than 0, such as 1 for loading, so code 0 throughout means
    // that no stage was announced.
    for (const auto& message : worker.log().messages()) EXPECT_EQ(message.code, 0) << message.text.toStdString();
  }
}

TEST(Import, CancelFromAnotherThreadEndsTheImportUnderWayWithANegativeCode) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  Client client;
  ImportWorker worker(client, flowers());
  // The cancel comes from another thread once the import has started decoding.
  struct Canceller : Zal::ILogListener {
    Zal::CImageImporter* importer;
    void onLogMessage(const QString&, Zal::ELogMessageLevel, int code, const QString&) override {
      // The join puts the whole cancel inside the run, as cancelImporter has returned before this
      // callback does. It also means that cancelImporter must not wait for anything the logging
      // thread holds, or the join would never end.
      if (code == 1) std::thread([this] { importer->cancelImporter(); }).join();
    }
  } canceller;
  // Set before the listener is added, because a message may use the pointer from then on.
  canceller.importer = &worker.importer();
  worker.base().getLog()->addListener(&canceller);
  const ImportOutcome cancelled = worker.run();
  EXPECT_LT(cancelled.code, 0);
  EXPECT_TRUE(cancelled.message.contains("cancelled")) << cancelled.message.toStdString();
  EXPECT_EQ(cancelled.sourceWidth, 0);
  EXPECT_EQ(client.entity("SourceImageEntity").getImageCount(), 0);

  // The cancel ended that run only.
  worker.base().getLog()->removeListener(&canceller);
  // The listener had to be removed first: the loading message of this run would have set off
  // another cancel.
  const ImportOutcome next = worker.run();
  EXPECT_EQ(next.code, 0) << next.message.toStdString();
  EXPECT_EQ(client.entity("SourceImageEntity").getImageCount(), 3);
}

TEST(Import, BadInputGivesANegativeCodeAClearTextAndNoPictures) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  ScratchFolder folder;
  const std::string whole = zal_io_test::readBytes(bracketFile(1).toStdString());
  const QString truncated = QString::fromStdString(folder.file("truncated.jpg"));
  // A third of the file still begins like a proper JPEG, so it passes for a picture until its data
  // runs out.
  zal_io_test::writeBytes(truncated.toStdString(), whole.substr(0, whole.size() / 3));
  const QString text = QString::fromStdString(folder.file("notes.jpg"));
  // The ending promises a JPEG, so the refusal has to come from the content and not from the name.
  zal_io_test::writeBytes(text.toStdString(), "these are notes, not a picture\n");
  const QString smaller = QString::fromStdString(folder.file("smaller.png"));
  const QString wide = QString::fromStdString(folder.file("wide.tif"));
  const QString radiance = QString::fromStdString(folder.file("scene.hdr"));
  {
    const cv::Mat frame = tarnwick::testing::loadBracketSet("Flowers")[1];
    cv::Mat half, sixteen, hdr;
    // Half of 1080 by 720 keeps the proportions, so comparing only the ratio of the sides would
    // let this frame through.
    cv::resize(frame, half, {540, 360}, 0, 0, cv::INTER_AREA);
    // This picture and the radiance below keep the full size, so only their kind sets them apart
    // from the first exposure.
    frame.convertTo(sixteen, CV_16U, 257.0);
    frame.convertTo(hdr, CV_32F, 1.0 / 255.0);
    ASSERT_EQ(Zal::io::saveImageFile(smaller.toStdString(), half).code, 0);
    Zal::io::SaveOptions tiff16;
    tiff16.tiff16 = true;
    ASSERT_EQ(Zal::io::saveImageFile(wide.toStdString(), sixteen, tiff16).code, 0);
    ASSERT_EQ(Zal::io::saveImageFile(radiance.toStdString(), hdr).code, 0);
  }
  const QString missing = QString::fromStdString(folder.file("missing.jpg"));
  // In the pairs the first path is a good photograph, so the text has to speak of the second. A
  // lone ';' separates two empty names and counts as no file at all.
  const struct {
    QString paths;
    QString says;  // a part of the text
  } cases[] = {
      {truncated, "truncated.jpg"},
      {text, "notes.jpg"},
      {bracketFile(1) + ";" + smaller, "smaller.png"},  // unequal sizes
      {"", "No image file"},
      {";", "No image file"},
      {missing, "missing.jpg"},
      {bracketFile(1) + ";" + wide, "16 bits"},  // exposures of one kind only
      {bracketFile(1) + ";" + radiance, "on its own"},
  };
  for (const auto& c : cases) {
    Client client;
    ImportWorker worker(client, c.paths);
    const ImportOutcome outcome = worker.run();
    EXPECT_LT(outcome.code, 0) << c.paths.toStdString();
    EXPECT_TRUE(outcome.message.contains(c.says)) << c.paths.toStdString() << ": " << outcome.message.toStdString();
    EXPECT_EQ(outcome.sourceWidth, 0);
    EXPECT_EQ(outcome.sourceHeight, 0);
    // This holds for the pairs too, whose first file is readable: an import delivers all its
    // pictures or none.
    EXPECT_EQ(client.entity("SourceImageEntity").getImageCount(), 0);
    // The failure is in the log for the program, as an error.
    bool logged = false;
    for (const auto& message : worker.log().messages()) logged |= message.level == Zal::LML_Error && message.text == outcome.message;
    EXPECT_TRUE(logged) << outcome.message.toStdString();
  }
}

// The host's limit on declared pixels, given when the instance is made, is applied before decoding;
// a missing or unusable one keeps the default.
TEST(Import, TheHostsPixelLimitRefusesLargerPictures) {
  ScratchFolder folder;
  const std::string path = folder.file("square.png");
  ASSERT_EQ(Zal::io::saveImageFile(path, cv::Mat(64, 64, CV_8UC3, cv::Scalar(10, 20, 30))).code, 0);
  // The picture has 64 x 64 = 4096 pixels. A limit of exactly that many lets it pass and 4095
  // refuses it, also when the number is given as text. The default that -1 and "many" fall back to
  // is large enough for it.
  const struct {
    QVariantMap options;
    bool refused;
  } cases[] = {
      {{}, false},
      {{{"MaxDecodePixels", 64 * 64}}, false},
      {{{"MaxDecodePixels", 64 * 64 - 1}}, true},
      {{{"MaxDecodePixels", "4095"}}, true},
      {{{"MaxDecodePixels", -1}}, false},
      {{{"MaxDecodePixels", "many"}}, false},
  };
  for (const auto& c : cases) {
    const InstalledInstance base = installedInstance("import.cfg", c.options);
    auto* importer = findObject<Zal::CImageImporter>(base, "ImageImporter");
    ASSERT_NE(importer, nullptr);
    importer->setEnabled(false);
    importer->setSourceImagePath(QString::fromStdString(path));
    importer->setEnabled(true);
    const int code = importer->execute(false);
    QString message;
    importer->getLastError(&message);
    const QVariant given = c.options.value("MaxDecodePixels");
    EXPECT_EQ(code < 0, c.refused) << given.toString().toStdString() << ": " << message.toStdString();
    // Checked both ways: the text must appear for a refused picture and must be absent for one
    // that is let through.
    EXPECT_EQ(message.contains("is too large (64 x 64)"), c.refused) << message.toStdString();
    EXPECT_EQ(importer->getSourceWidth(), c.refused ? 0 : 64);
  }
}

}  // namespace
