// The crop dialog in the main window on the engine client: the confirmed crop reaching the image
// view, the dialog's one owner over many runs, and, on the real engine with a test photograph,
// the road from Crop to a cropped, saved picture and back with Undo.
#include "cut_dlg.h"
#include "cut_input.h"
#include "cut_view.h"
#include "main_window_fixture.h"

#include "render_view_widget.h"
#include "support/photographs.h"
#include "support/test_images.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <functional>

namespace mainwindow_testing {
namespace {

using tarnwick::DialogAnswer;

class CropWindowTest : public MainWindowTest {
 protected:
  // Answers each crop dialog by running `steps` on it and then `answer`; message boxes with OK.
  void answerCropDialog(std::function<void(CCutDlg&)> steps, DialogAnswer answer) {
    tarnwick::setModalHook([this, steps, answer](QDialog& dialog) {
      auto* crop = qobject_cast<CCutDlg*>(&dialog);
      if (!crop) {
        dialogs_ << "other";
        return DialogAnswer::Ok;
      }
      lastDialog_ = crop;
      ++cropRuns_;
      steps(*crop);
      return answer;
    });
  }

  int cropRuns_ = 0;
  QPointer<CCutDlg> lastDialog_;
};

// One crop step in the dialog: the area (image pixels) of the received picture, cut.
std::function<void(CCutDlg&)> cutTo(QRectF area) {
  return [area](CCutDlg& dialog) {
    crop_testing::cropTo(*dialog.canvas(), area);
    dialog.canvas()->pbtCut->click();
  };
}

TEST_F(CropWindowTest, ConfirmedCropReachesTheViewAndTheDialogIsGone) {
  CMainWindow& window = newWindow();
  // Turned half round, the view maps the crop from the far corner of the received picture, so
  // that its size shows in the crop the view takes.
  window.renderView()->m_rotation = 180;
  QSignalSpy announced(window.renderView(), &CRenderViewWidget::updateCutValue);
  answerCropDialog(cutTo(QRectF(100, 50, 300, 200)), DialogAnswer::Ok);
  window.onIPClientUpdateFullImg(15, crop_testing::coordinates(1000, 600));
  EXPECT_EQ(cropRuns_, 1);
  EXPECT_TRUE(lastDialog_.isNull());
  EXPECT_TRUE(window.findChildren<CCutDlg*>().isEmpty());
  ASSERT_EQ(announced.count(), 1);
  const QVector<double> cut = announced[0][0].value<QVector<double>>();
  EXPECT_EQ(cut.mid(0, 4), QVector<double>({1000 - 100 - 300, 600 - 50 - 200, 300, 200}));
  EXPECT_TRUE(window.isModified());
  QVector<double> rect;
  window.renderView()->getCutRect(rect);
  EXPECT_EQ(rect.last(), 1.0);
}

TEST_F(CropWindowTest, CancelAndAnEmptyConfirmApplyNothing) {
  CMainWindow& window = newWindow();
  QSignalSpy announced(window.renderView(), &CRenderViewWidget::updateCutValue);
  answerCropDialog(cutTo(QRectF(100, 50, 300, 200)), DialogAnswer::Cancel);
  window.onIPClientUpdateFullImg(15, crop_testing::coordinates(1000, 600));
  answerCropDialog([](CCutDlg& dialog) { dialog.pbtConfirm->setEnabled(true); }, DialogAnswer::Ok);
  window.onIPClientUpdateFullImg(15, crop_testing::coordinates(1000, 600));
  // Other answers of the full-size worker open nothing.
  window.onIPClientUpdateFullImg(16, crop_testing::coordinates(1000, 600));
  EXPECT_EQ(cropRuns_, 2);
  EXPECT_EQ(announced.count(), 0);
  EXPECT_FALSE(window.isModified());
  EXPECT_FALSE(window.isProcessing());
  QVector<double> rect;
  window.renderView()->getCutRect(rect);
  EXPECT_EQ(rect, QVector<double>({0, 0, 0, 0, 0}));
}

// Each run's dialog is deleted once, by the window, when its run ends, confirmed or not; the
// address sanitizer's build checks that nothing is deleted twice or used after.
TEST_F(CropWindowTest, ManyRunsLeaveNoDialogBehind) {
  CMainWindow& window = newWindow();
  const QImage picture = crop_testing::coordinates(320, 200);
  for (int run = 0; run < 50; ++run) {
    const bool confirm = run % 2 == 0;
    answerCropDialog(cutTo(QRectF(10, 10, 100, 80)), confirm ? DialogAnswer::Ok : DialogAnswer::Cancel);
    window.onIPClientUpdateFullImg(15, picture);
    ASSERT_TRUE(lastDialog_.isNull()) << run;
  }
  EXPECT_EQ(cropRuns_, 50);
  EXPECT_TRUE(window.findChildren<CCutDlg*>().isEmpty());
  QCoreApplication::processEvents();
}

// Open a photograph, crop it to 1:1 in the dialog and confirm: the window shows a square; the
// saved JPEG is that square at full resolution; Undo in the panel brings the whole picture back.
TEST_F(CropWindowTest, CropsAPhotographSavesItAndUndoes) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  CMainWindow& window = newWindow();
  window.resize(1280, 860);
  window.show();
  answerFileDialogs(QString::fromStdString(tarnwick::testing::bracketPath("Flowers", 2)));
  window.onOpenFile();
  ASSERT_TRUE(waitUntilReady(window));
  ASSERT_EQ(window.renderView()->imageSize(), QSize(1080, 720));

  answerCropDialog(
      [](CCutDlg& dialog) {
        dialog.constrainBtn1->click();
        dialog.canvas()->pbtCut->click();
      },
      DialogAnswer::Ok);
  window.onactCrop();
  ASSERT_TRUE(waitFor([&] { return cropRuns_ == 1; }));
  ASSERT_TRUE(waitUntilReady(window));
  EXPECT_EQ(window.renderView()->imageSize(), QSize(720, 720));
  const auto square = [&] {
    const QImage shown = window.renderView()->resultImage();
    return !shown.isNull() && std::abs(shown.width() - shown.height()) <= 1;
  };
  ASSERT_TRUE(waitFor(square));
  const QImage preview = window.renderView()->resultImage();

  const QString path = home_.filePath("cropped.jpg");
  answerFileDialogs(path, "JPEG File (*.jpg)");
  ASSERT_TRUE(window.onsaveFileAs());
  ASSERT_TRUE(waitFor([&] { return dialogs_.contains("other"); }));
  ASSERT_TRUE(waitUntilReady(window));
  const cv::Mat saved = cv::imread(path.toStdString(), cv::IMREAD_COLOR);
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(cv::Size(saved.cols, saved.rows), cv::Size(720, 720));
  cv::Mat scaled;
  cv::resize(saved, scaled, cv::Size(preview.width(), preview.height()), 0, 0, cv::INTER_AREA);
  const QImage rgb = preview.convertToFormat(QImage::Format_RGB888);
  const cv::Mat shown(rgb.height(), rgb.width(), CV_8UC3, const_cast<uchar*>(rgb.constBits()),
                      size_t(rgb.bytesPerLine()));
  cv::Mat shownBgr;
  cv::cvtColor(shown, shownBgr, cv::COLOR_RGB2BGR);
  EXPECT_LT(cv::norm(scaled, shownBgr, cv::NORM_L1) / (double(preview.width()) * preview.height() * 3), 3.0);

  window.onUndo();
  ASSERT_TRUE(waitUntilReady(window));
  EXPECT_EQ(window.renderView()->imageSize(), QSize(1080, 720));
  ASSERT_TRUE(waitFor([&] {
    const QImage shown = window.renderView()->resultImage();
    return !shown.isNull() && std::abs(shown.width() * 2 - shown.height() * 3) <= 3;
  }));
}

}  // namespace
}  // namespace mainwindow_testing
