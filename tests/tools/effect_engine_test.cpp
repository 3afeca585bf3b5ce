// The effect window on the real engine and a test photograph: the thumbnails are the engine's
// renders of each effect on the open picture, a click previews the clicked effect, and an applied
// effect is on the saved file as the main view shows it, while a cancelled preview is not; the
// panel's Undo and Redo take it off and put it back.
#include "main_window_fixture.h"

#include "algorithm_values.h"
#include "algorithm_widget.h"
#include "effect_catalogue.h"
#include "effect_tab.h"
#include "effect_thumnail.h"
#include "effect_view.h"
#include "effect_widget.h"
#include "information_dlg.h"
#include "ip_client.h"
#include "pipeline_command.h"
#include "render_view_widget.h"
#include "thumnail_widget.h"
#include "support/image_difference.h"
#include "support/photographs.h"
#include "support/test_images.h"
#include "support/wait_limits.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSlider>

namespace tools_testing {
namespace {

using tarnwick::DialogAnswer;
using tarnwick::testing::meanLevelDifference;

constexpr int kLongWaitMs = tarnwick::testing::waitLimitMs(240000);
// Outside every build's window of request ids, so the grid never takes it.
constexpr int kPlainRequest = 999;

class EffectEngineTest : public mainwindow_testing::MainWindowTest {
 protected:
  static bool waitLong(const std::function<bool()>& done) {
    QDeadlineTimer deadline(kLongWaitMs);
    while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
  }
  // Opens a test photograph and waits until the window is ready with it.
  CMainWindow& openPhotograph() {
    CMainWindow& window = newWindow();
    window.resize(1280, 860);
    window.show();
    answerFileDialogs(QString::fromStdString(tarnwick::testing::bracketPath("Flowers", 2)));
    window.onOpenFile();
    EXPECT_TRUE(waitLong([&] { return !window.isProcessing() && !g_pIPClient->isImporting(); }));
    return window;
  }
  // Runs `user` in the effect dialog when it opens, and ends the run with its answer.
  void useEffectDialog(const std::function<DialogAnswer()>& user) {
    tarnwick::setModalHook([this, user](QDialog& dialog) {
      if (qobject_cast<CEffectWidget*>(&dialog)) return user();
      if (auto* message = qobject_cast<CInformationDlg*>(&dialog))
        dialogs_ << QString("message %1").arg(message->messageId());
      return DialogAnswer::Ok;
    });
  }
  // Clicks an effect's tile in the full list and waits for its preview.
  static void preview(CEffectTab* grid, CEffectWidget* dialog, int effect) {
    grid->onShowFX(tarnwick::effects::kFullList);
    const int position = grid->shownEffects().indexOf(effect);
    ASSERT_GE(position, 0);
    CEffectThumnail* tile = grid->thumbnailAt(position);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(40, 40), tile->mapToGlobal(QPoint(40, 40)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tile, &press);
    EXPECT_TRUE(waitLong([&] { return dialog->isEnabled() && !dialog->effectView()->isBusy(); }));
  }
  // The whole picture as the main view shows it.
  static QImage shown(CMainWindow& window) { return window.renderView()->resultImage(); }
  // A saved file at the size of the main view's picture.
  static QImage atShownSize(const QString& path, const QImage& shown) {
    return QImage(path).scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }

  // The engine's thumbnail of an effect (-1: the plain picture) asked for outside the grid.
  static QImage thumbnail(int effect) {
    QSignalSpy answers(g_pIPClient, &Zal::CIPClient::updateEffectIcon);
    EXPECT_TRUE(waitLong([] { return !g_pIPClient->isIconBusy(); }));
    g_pIPClient->renderEffectIcon(effect, 0, kPlainRequest);
    EXPECT_TRUE(waitLong([&] { return !answers.isEmpty(); }));
    return answers.isEmpty() ? QImage() : answers.last().at(1).value<QImage>();
  }
};

TEST_F(EffectEngineTest, ThumbnailsAreTheEnginesRendersAndAClickPreviewsTheEffect) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  CMainWindow& window = openPhotograph();
  auto* dialog = window.findChild<CEffectWidget*>();
  CEffectTab* grid = dialog->effectTab();
  const QImage plain = thumbnail(-1);
  ASSERT_FALSE(plain.isNull());

  grid->onShowFX(tarnwick::effects::kVintage);
  ASSERT_TRUE(waitLong([&] { return !grid->loadedFlags().contains(false); }));
  const QVector<int>& shown = grid->shownEffects();
  for (int position = 0; position < shown.size(); ++position) {
    const QImage picture = grid->thumbnailAt(position)->image();
    SCOPED_TRACE(shown[position]);
    ASSERT_EQ(picture.size(), plain.size());
    EXPECT_GT(meanLevelDifference(picture, plain), 2.0);
    EXPECT_EQ(grid->thumbnailAt(position)->name(), tarnwick::effects::effectName(shown[position]));
  }

  // The preview worker as an opening seeds it, then a click on the first effect of the category.
  Zal::AlgorithmValues values{};
  QVector<QPoint> curve;
  window.algorithmWidget()->getParameterValues(values.data(), curve);
  values[EPA_EFFECT] = -1;
  values[EPA_BLEND] = 0;
  QSignalSpy previews(g_pIPClient, &Zal::CIPClient::updateEffect);
  g_pIPClient->startEffectThread(values.data(), curve);
  ASSERT_TRUE(waitLong([&] { return previews.size() == 1; }));
  const int clicked = shown[0], other = shown[1];
  CEffectThumnail* tile = grid->thumbnailAt(0);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(40, 40), tile->mapToGlobal(QPoint(40, 40)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(tile, &press);
  EXPECT_EQ(grid->currentEffect(), clicked);
  ASSERT_TRUE(waitLong([&] { return previews.size() == 2; }));
  EXPECT_GE(previews.last().at(2).toInt(), 0);
  EXPECT_TRUE(dialog->isEnabled());

  // At the thumbnails' size the preview is the clicked effect's thumbnail, not another's.
  const QImage preview = dialog->effectView()->image().scaled(plain.size(), Qt::IgnoreAspectRatio,
                                                               Qt::SmoothTransformation);
  const double toClicked = meanLevelDifference(preview, grid->thumbnailAt(0)->image());
  const double toOther = meanLevelDifference(preview, grid->thumbnailAt(1)->image());
  EXPECT_LT(toClicked, toOther) << clicked << " against " << other;
  EXPECT_LT(toClicked, 6.0);
}

// The thumbnails show each effect on the picture as it now is: after a brightness change the next
// opening makes them again from the brighter picture; an opening on an unchanged picture shows
// them at once and makes none.
TEST_F(EffectEngineTest, ThumbnailsFollowTheEditsAndAreMadeAgainOnlyWhenThePictureChanged) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  CMainWindow& window = openPhotograph();
  ASSERT_TRUE(waitUntilReady(window));
  CEffectTab* grid = window.findChild<CEffectWidget*>()->effectTab();
  // Opens the dialog and gives its category's thumbnails once all have come; `kept` tells whether
  // they were all there as it opened.
  const auto thumbnails = [&](bool& kept) {
    QVector<QImage> pictures;
    useEffectDialog([&] {
      kept = !grid->loadedFlags().contains(false);
      EXPECT_TRUE(waitLong([&] { return !grid->loadedFlags().contains(false); }));
      for (int position = 0; position < grid->shownEffects().size(); ++position)
        pictures << grid->thumbnailAt(position)->image();
      return DialogAnswer::Cancel;
    });
    window.onactEffect();
    EXPECT_TRUE(waitUntilReady(window));
    return pictures;
  };
  const auto meanLevel = [](const QVector<QImage>& pictures) {
    double sum = 0;
    for (const QImage& picture : pictures) {
      QImage black(picture.size(), QImage::Format_RGB888);
      black.fill(Qt::black);
      sum += meanLevelDifference(picture, black);
    }
    return sum / pictures.size();
  };

  bool kept = true;
  const QVector<QImage> before = thumbnails(kept);
  EXPECT_FALSE(kept);
  ASSERT_FALSE(before.isEmpty());
  window.algorithmWidget()->findChild<QSlider*>("brightnessSlider")->setValue(100);
  ASSERT_TRUE(waitUntilReady(window));
  const QVector<QImage> brighter = thumbnails(kept);
  EXPECT_FALSE(kept);
  ASSERT_EQ(brighter.size(), before.size());
  for (int position = 0; position < before.size(); ++position)
    EXPECT_GT(meanLevelDifference(brighter[position], before[position]), 3.0) << position;
  EXPECT_GT(meanLevel(brighter), meanLevel(before) + 15) << meanLevel(before);

  QSignalSpy made(g_pIPClient, &Zal::CIPClient::updateEffectIcon);
  const QVector<QImage> again = thumbnails(kept);
  EXPECT_TRUE(kept);
  EXPECT_TRUE(made.isEmpty());
  EXPECT_EQ(again, brighter);
}

// The file holds what the window shows: a previewed and cancelled effect is not on it; one
// applied at 60 % is, as the main view shows it. The panel's Undo takes it off the picture and
// Redo puts it back.
TEST_F(EffectEngineTest, TheSavedFileHoldsTheAppliedEffectAsTheViewShowsItAndNotACancelledOne) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  // A light leak screened over the picture, from a texture that looks the same at every size, so
  // that the view's picture and the saved file agree at the view's size.
  constexpr int kLightLeak = 44;
  CMainWindow& window = openPhotograph();
  ASSERT_TRUE(waitUntilReady(window));
  auto* dialog = window.findChild<CEffectWidget*>();
  CEffectTab* grid = dialog->effectTab();
  const QImage plain = shown(window);
  ASSERT_FALSE(plain.isNull());

  useEffectDialog([&] {
    preview(grid, dialog, kLightLeak);
    return DialogAnswer::Cancel;
  });
  window.onactEffect();
  ASSERT_TRUE(waitUntilReady(window));
  const QImage cancelled = atShownSize(saveAs(window, "cancelled.jpg"), plain);
  EXPECT_LT(meanLevelDifference(cancelled, plain), 3.0);

  useEffectDialog([&] {
    preview(grid, dialog, kLightLeak);
    QSignalSpy previews(g_pIPClient, &Zal::CIPClient::updateEffect);
    grid->thumbnailAt(grid->shownEffects().indexOf(kLightLeak))
        ->parentWidget()
        ->findChild<QSlider*>("strenthSlider")
        ->setValue(60);
    EXPECT_TRUE(waitLong([&] { return !previews.isEmpty(); }));
    return DialogAnswer::Ok;
  });
  window.onactEffect();
  ASSERT_TRUE(waitUntilReady(window));
  int effect = 0, blend = 0;
  dialog->getEffectValue(effect, blend);
  EXPECT_EQ(QVector<int>({effect, blend}), QVector<int>({kLightLeak, 40}));
  const QImage withEffect = shown(window);
  ASSERT_EQ(withEffect.size(), plain.size());
  EXPECT_GT(meanLevelDifference(withEffect, plain), 6.0);
  // The picture shows what the dialog previewed.
  const QImage previewed = dialog->effectView()->image().scaled(withEffect.size(), Qt::IgnoreAspectRatio,
                                                                 Qt::SmoothTransformation);
  EXPECT_LT(meanLevelDifference(previewed, withEffect), 2.0);
  const QImage saved = atShownSize(saveAs(window, "effect.jpg"), withEffect);
  EXPECT_LT(meanLevelDifference(saved, withEffect), 3.0);
  EXPECT_GT(meanLevelDifference(saved, plain), 6.0);

  window.onUndo();
  ASSERT_TRUE(waitUntilReady(window));
  EXPECT_LT(meanLevelDifference(shown(window), plain), 1.0);
  window.onRedo();
  ASSERT_TRUE(waitUntilReady(window));
  EXPECT_LT(meanLevelDifference(shown(window), withEffect), 1.0);

  // The next opening starts from the effect on the picture, at its strength.
  useEffectDialog([&] {
    const QImage first = dialog->effectView()->image().scaled(withEffect.size(), Qt::IgnoreAspectRatio,
                                                               Qt::SmoothTransformation);
    EXPECT_LT(meanLevelDifference(first, withEffect), 2.0);
    int id = 0, blend = 0;
    grid->getEffectValue(&id, &blend);
    EXPECT_EQ(QVector<int>({id, blend}), QVector<int>({kLightLeak, 40}));
    return DialogAnswer::Cancel;
  });
  window.onactEffect();
  ASSERT_TRUE(waitUntilReady(window));
}

}  // namespace
}  // namespace tools_testing
