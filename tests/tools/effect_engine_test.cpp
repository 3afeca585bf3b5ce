// The effect grid and preview on the real engine and a test photograph: the thumbnails are the
// engine's renders of each effect on the open picture, and a click previews the clicked effect.
#include "main_window_fixture.h"

#include "algorithm_values.h"
#include "algorithm_widget.h"
#include "effect_catalogue.h"
#include "effect_tab.h"
#include "effect_thumnail.h"
#include "effect_view.h"
#include "effect_widget.h"
#include "ip_client.h"
#include "pipeline_command.h"
#include "support/image_difference.h"
#include "support/photographs.h"
#include "support/test_images.h"
#include "support/wait_limits.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMouseEvent>
#include <QSignalSpy>

namespace tools_testing {
namespace {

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

}  // namespace
}  // namespace tools_testing
