// A folder of two bracket sets of the test photographs batched from the dialog, each result compared
// with the same set merged in the main window with the same settings.
#include "batch_dialog_fixture.h"

#include "ip_client.h"
#include "support/photographs.h"
#include "support/test_images.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <opencv2/imgcodecs.hpp>

namespace batch_testing {
namespace {

const char* const kSets[] = {"Flowers", "OldHouse"};

QStringList exposures(const char* set) {
  QStringList paths;
  for (int k = 1; k <= 3; ++k) paths << QString::fromStdString(tarnwick::testing::bracketPath(set, k));
  return paths;
}

// NORM_L1 adds up the absolute differences over all channels, while total() counts pixels only, so
// the sum is divided by pixels times channels. Two colour pictures that differ by 2 in one of
// their three channels give 2/3. Both must have the same size and type, or cv::norm throws.
double meanDifference(const cv::Mat& a, const cv::Mat& b) {
  return cv::norm(a, b, cv::NORM_L1) / (double(a.total()) * a.channels());
}

TEST_F(BatchDialogTest, BatchesAFolderOfBracketsAsTheMainWindowMergesEachSet) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  for (const char* set : kSets)
    for (const QString& path : exposures(set))
      ASSERT_TRUE(QFile::copy(path, QDir(input_).filePath(QFileInfo(path).fileName())));
  useFolders(input_, output_);
  batch_->saveHdrCheckBox->setChecked(true);
  batch_->onStartBatch();
  ASSERT_TRUE(waitFor([&] { return !messages().isEmpty(); }));
  EXPECT_EQ(messages(), QStringList{"message 8"});
  ASSERT_TRUE(waitForJobEnd());
  // A set's results are named after its first exposure and the number of the others, so Flowers1
  // to Flowers3 give Flowers1And2More, once for each of the two formats.
  EXPECT_EQ(QDir(output_).entryList(QDir::Files, QDir::Name),
            QStringList({"Flowers1And2More.hdr", "Flowers1And2More.jpg", "OldHouse1And2More.hdr",
                         "OldHouse1And2More.jpg"}));

  CMainWindow& window = *window_;
  for (const char* set : kSets) {
    SCOPED_TRACE(set);
    const QString name = QString("%1/%2").arg(output_, set) + "1And2More";
    const cv::Mat batched = cv::imread((name + ".jpg").toStdString(), cv::IMREAD_COLOR);
    ASSERT_FALSE(batched.empty());
    // IMREAD_ANYDEPTH keeps the floating-point values; without it imread converts them to 8 bits
    // and the depth check below fails.
    const cv::Mat hdr = cv::imread((name + ".hdr").toStdString(), cv::IMREAD_ANYDEPTH | cv::IMREAD_COLOR);
    ASSERT_FALSE(hdr.empty());
    EXPECT_EQ(hdr.depth(), CV_32F);
    EXPECT_EQ(hdr.size(), batched.size());

    // The same set in the main window: aligned, no ghost reduction, the balancer at its defaults.
    window.mergeFiles(exposures(set), true, false);
    ASSERT_TRUE(waitFor([&] { return !window.isProcessing() && !g_pIPClient->isImporting(); }));
    const QString saved = home_.filePath(QString("%1_window.jpg").arg(set));
    answerFileDialogs(saved, "JPEG File (*.jpg)");
    // The list still holds the batch's message 8, or the previous set's message 1, and either
    // would satisfy the wait below before this save has reported.
    dialogs_.clear();
    ASSERT_TRUE(window.onsaveFileAs());
    ASSERT_TRUE(waitFor([&] { return !dialogs_.isEmpty() && !window.isProcessing(); }));
    EXPECT_EQ(dialogs_, QStringList{"message 1"});
    const cv::Mat merged = cv::imread(saved.toStdString(), cv::IMREAD_COLOR);
    ASSERT_EQ(merged.size(), batched.size());
    // Both pictures were read as 8-bit, so the bound is a mean of 3 levels out of 255 per channel
    // value.
    EXPECT_LT(meanDifference(batched, merged), 3.0);
    window.setModified(false);
  }
}

}  // namespace
}  // namespace batch_testing
