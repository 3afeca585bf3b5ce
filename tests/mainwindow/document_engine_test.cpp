// The main road with the real engine and the test photographs: open a photograph, merge the three
// frames of a set, save as JPEG and as 16-bit TIFF and read both back; and the review tool that
// photographs the window along the same road.
#include "main_window_fixture.h"

#include "algorithm_widget.h"
#include "ip_client.h"
#include "pipeline_command.h"
#include "render_view_widget.h"
#include "slider_table.h"
#include "support/photographs.h"
#include "support/test_images.h"
#include "support/wait_limits.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRadioButton>
#include <QSlider>
#include <QSet>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace mainwindow_testing {
namespace {

constexpr int kLongWaitMs = tarnwick::testing::waitLimitMs(240000);

QString bracket(int k) { return QString::fromStdString(tarnwick::testing::bracketPath("Flowers", k)); }

// Mean absolute difference per channel between a saved file (read as 8 or 16 bits) scaled to the
// preview's size and the preview.
double differenceToPreview(const cv::Mat& saved, const QImage& preview) {
  cv::Mat eight;
  saved.convertTo(eight, CV_8U, saved.depth() == CV_16U ? 1.0 / 257.0 : 1.0);
  cv::Mat scaled;
  cv::resize(eight, scaled, cv::Size(preview.width(), preview.height()), 0, 0, cv::INTER_AREA);
  const QImage rgb = preview.convertToFormat(QImage::Format_RGB888);
  cv::Mat shown(rgb.height(), rgb.width(), CV_8UC3, const_cast<uchar*>(rgb.constBits()), size_t(rgb.bytesPerLine()));
  cv::Mat shownBgr;
  cv::cvtColor(shown, shownBgr, cv::COLOR_RGB2BGR);
  return cv::norm(scaled, shownBgr, cv::NORM_L1) / (double(preview.width()) * preview.height() * 3);
}

class DocumentEngineTest : public MainWindowTest {
 protected:
  // Saves under `filter` and reads the file back unchanged (8 or 16 bits per channel).
  cv::Mat saveAndRead(CMainWindow& window, const QString& name, const QString& filter) {
    return cv::imread(saveAs(window, name, filter).toStdString(), cv::IMREAD_ANYDEPTH | cv::IMREAD_COLOR);
  }
};

TEST_F(DocumentEngineTest, OpensMergesAndSavesWhatThePreviewShows) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  CMainWindow& window = newWindow();
  window.resize(1280, 860);
  window.show();

  answerFileDialogs(bracket(2));
  window.onOpenFile();
  ASSERT_TRUE(waitUntilReady(window));
  ASSERT_TRUE(waitFor([&] { return window.imageName() == "Flowers2.jpg"; }));
  EXPECT_FALSE(window.renderView()->resultImage().isNull());
  EXPECT_EQ(window.renderView()->imageSize(), QSize(1080, 720));

  window.mergeFiles({bracket(1), bracket(2), bracket(3)}, true, true);
  EXPECT_EQ(window.currentImagePath(), QStringList({bracket(1), bracket(2), bracket(3)}).join(';'));
  ASSERT_TRUE(waitUntilReady(window));
  EXPECT_EQ(window.imageName(), "Flowers1_1And2More");
  EXPECT_TRUE(window.isModified());
  // The panel is set up for a merged picture, with the method that made the first preview.
  CAlgorithmWidget* panel = window.algorithmWidget();
  EXPECT_EQ(panel->imageMode(), CAlgorithmWidget::kMergedImage);
  EXPECT_TRUE(panel->BalancerRadioButton->isChecked());
  for (const tarnwick::adjust::SliderRow& row : tarnwick::adjust::sliderTable())
    if (row.position == EPA_BRIGHTNESS || row.position == EPA_LTB_STRENGTH)
      EXPECT_TRUE(panel->slider(row)->isEnabled()) << row.position;
  EXPECT_TRUE(dialogs_.isEmpty()) << dialogs_.join(", ").toStdString();
  // The whole merged picture is fitted into the view; the fit's preview may come after the merge's.
  const QSize fitted = window.renderView()->imageSize() * window.renderView()->zoom();
  const auto fits = [&](const QImage& shown) {
    return !shown.isNull() && std::abs(shown.width() - fitted.width()) <= 1 &&
           std::abs(shown.height() - fitted.height()) <= 1;
  };
  EXPECT_TRUE(waitFor([&] { return fits(window.renderView()->resultImage()); }));
  const QImage preview = window.renderView()->resultImage();
  ASSERT_FALSE(preview.isNull());
  EXPECT_TRUE(fits(preview)) << preview.width() << " x " << preview.height();

  const cv::Mat jpeg = saveAndRead(window, "merged.jpg", "JPEG File (*.jpg)");
  ASSERT_FALSE(jpeg.empty());
  EXPECT_EQ(jpeg.depth(), CV_8U);
  EXPECT_EQ(cv::Size(jpeg.cols, jpeg.rows), cv::Size(1080, 720));
  EXPECT_LT(differenceToPreview(jpeg, preview), 3.0);
  EXPECT_FALSE(window.isModified());

  const cv::Mat tiff = saveAndRead(window, "merged16", "Tiff File 16-bit (*.tif)");
  ASSERT_FALSE(tiff.empty()) << "the name gets the type's suffix";
  EXPECT_EQ(tiff.depth(), CV_16U);
  EXPECT_EQ(cv::Size(tiff.cols, tiff.rows), cv::Size(1080, 720));
  EXPECT_LT(differenceToPreview(tiff, preview), 3.0);

  // One clockwise quarter turn reaches the saved picture.
  window.onRotateClockwise();
  ASSERT_TRUE(waitUntilReady(window));
  const cv::Mat turned = saveAndRead(window, "turned.jpg", "JPEG File (*.jpg)");
  ASSERT_FALSE(turned.empty());
  EXPECT_EQ(cv::Size(turned.cols, turned.rows), cv::Size(720, 1080));
  cv::Mat back;
  cv::rotate(turned, back, cv::ROTATE_90_COUNTERCLOCKWISE);
  EXPECT_LT(differenceToPreview(back, preview), 3.0);
}

TEST_F(DocumentEngineTest, ReviewToolPhotographsEveryStepOfTheRoad) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  QProcess tool;
  tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  const QString out = home_.filePath("screens");
  tool.start(QString::fromStdString(tarnwick::testing::programPath("tarnwick_screens")),
             {QFileInfo(bracket(1)).absolutePath(), out});
  ASSERT_TRUE(tool.waitForFinished(kLongWaitMs));
  EXPECT_EQ(tool.exitCode(), 0);
  const QStringList shots = QDir(out).entryList({"*.png"}, QDir::Files, QDir::Name);
  EXPECT_EQ(shots, QStringList({"1_start.png", "2_open.png", "3_merge_default_tone_mapping.png", "4_brightness.png",
                                "5_save.png", "6_crop_dialog.png", "7_crop_3_2.png", "8_cropped.png",
                                "9_create_hdr_file_chooser.png", "batch_1_ready.png", "batch_2_running.png",
                                "batch_3_done.png", "effect_1_open.png", "effect_2_strength.png",
                                "effect_3_apply.png", "effect_4_undo.png", "share_1_window.png",
                                "share_2_login.png", "share_3_albums.png", "share_4_done.png"}));
  EXPECT_TRUE(QFileInfo::exists(QDir(out).filePath("5_saved.jpg")));
  for (const QString& shot : shots) {
    SCOPED_TRACE(shot.toStdString());
    const QImage image = QImage(QDir(out).filePath(shot)).convertToFormat(QImage::Format_RGB888);
    ASSERT_FALSE(image.isNull());
    // Every window photographed is at least as wide as the web login.
    EXPECT_GE(image.width(), 500);
    // Not blank: the picture holds many colours, not one flat fill.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 7)
      for (int x = 0; x < image.width(); x += 7) colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 50);
  }
}

}  // namespace
}  // namespace mainwindow_testing
