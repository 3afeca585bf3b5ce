// The panel's white balance: the five colour sliders follow each other without echo, every change
// ends with the temperature and tint pair in the engine, and picks and the automatic answer set it.
#include "engine_requests.h"
#include "main_window.h"
#include "panel_constants.h"
#include "panel_fixture.h"
#include "render_view_widget.h"
#include "support/photographs.h"
#include "support/test_images.h"
#include "white_balance.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

using tarnwick::adjust::SEngineRequest;

namespace {

using Requests = std::vector<SEngineRequest>;

SEngineRequest pair(int temperature, int tint) {
  return {SEngineRequest::Values, EPA_TEMP_TINT, 0, 1, true, false, {}, {temperature, tint}};
}

class WhiteBalanceTest : public panel_testing::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    tarnwick::adjust::setRequestWatcher([this](const SEngineRequest& r) { sent_.push_back(r); });
    panel().initForLdrImage();
    sent_.clear();
  }
  void TearDown() override {
    tarnwick::adjust::setRequestWatcher({});
    PanelTest::TearDown();
  }
  QVector<int> sliders() {
    QVector<int> v;
    for (const char* name : {"tempSlider", "tintSlider", "redSlider", "greenSlider", "blueSlider"})
      v << slider(name)->value();
    return v;
  }
  int steps() { return panel().history().stepCount(); }
  const ParamRecord& lastRecord() {
    const CParamHistory& h = panel().history();
    return h.step(h.currentIndex()).last().record;
  }
  Requests sent_;
};

TEST_F(WhiteBalanceTest, TemperatureMovesTheBalanceSlidersAndSendsOnlyItself) {
  slider("tempSlider")->setValue(0);
  EXPECT_EQ(sliders(), (QVector<int>{0, 550, -100, 57, 100}));
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].kind, SEngineRequest::Value);
  EXPECT_EQ(sent_[0].pid, EPA_TEMP);
  EXPECT_EQ(steps(), 0);  // moves are recorded on release
  slider("tempSlider")->setValue(4500);
  EXPECT_EQ(sliders(), (QVector<int>{4500, 550, 0, 0, 0}));
}

TEST_F(WhiteBalanceTest, ABalanceSliderSetsTemperatureAndTintAsOnePair) {
  slider("blueSlider")->setValue(-60);  // a bluer light: a higher temperature
  const QVector<int> now = sliders();
  EXPECT_GT(now[0], 4500);
  EXPECT_EQ(now.mid(2), (QVector<int>{0, 0, -60}));  // the balance stays as the user set it
  EXPECT_EQ(sent_, (Requests{pair(now[0], now[1])}));
  EXPECT_TRUE(panel().isModified());
}

TEST_F(WhiteBalanceTest, APairIsSentRecordedAndAnEqualPairIgnored) {
  panel().onSetTempAndTint(6000, 700);
  const QVector<int> now = sliders();
  EXPECT_EQ(now.mid(0, 2), (QVector<int>{6000, 700}));
  const tarnwick::adjust::SBalance b = tarnwick::adjust::balanceOf({6000, 700});
  EXPECT_EQ(now.mid(2), (QVector<int>{b.red, b.green, b.blue}));
  EXPECT_EQ(sent_, (Requests{pair(6000, 700)}));
  ASSERT_EQ(steps(), 1);
  EXPECT_EQ(lastRecord().colour, now);

  sent_.clear();
  panel().onSetTempAndTint(6000, 700);
  EXPECT_TRUE(sent_.empty());
  EXPECT_EQ(steps(), 1);
}

TEST_F(WhiteBalanceTest, PicksAndUndoValuesReachTheSliders) {
  // A reddish pixel is taken as the colour of warm light; a grey one gives the neutral pair.
  panel().onSetRGB(qRgb(200, 150, 120));
  EXPECT_LT(slider("tempSlider")->value(), 4500);
  panel().onSetRGB(qRgb(128, 128, 128));
  EXPECT_EQ(sliders().mid(0, 2), (QVector<int>{4500, 549}));
  EXPECT_EQ(steps(), 2);

  sent_.clear();
  panel().setColorValues({3000, 600, 10, 20, 30});
  EXPECT_EQ(sliders(), (QVector<int>{3000, 600, 10, 20, 30}));
  EXPECT_EQ(sent_, (Requests{pair(3000, 600)}));
  EXPECT_EQ(steps(), 2);
}

TEST_F(WhiteBalanceTest, AutomaticWhiteBalanceAsksTheEngineAndTakesItsAnswer) {
  panel().onAutoWhiteBalance();
  EXPECT_EQ(sent_, (Requests{{SEngineRequest::Value, EPA_AUTO_WHITE_BALANCE, 0, 4, false, false, {}}}));
  EXPECT_TRUE(panel().isModified());
  // The answer arrives through the view's message.
  emit window_->renderView()->transMsg(5200, 500);
  EXPECT_EQ(sliders().mid(0, 2), (QVector<int>{5200, 500}));
  EXPECT_EQ(steps(), 1);
}

// In picking mode every left click on the picture sets the white balance from its pixel, until a
// right click on the picture ends the mode.
TEST_F(WhiteBalanceTest, PickingOnTheViewRecordsEachPickUntilARightClick) {
  CRenderViewWidget* view = window_->renderView();
  window_->show();
  // Columns of three colours: reddish, grey, bluish.
  QImage picture(90, 60, QImage::Format_RGB32);
  for (int x = 0; x < 90; ++x)
    for (int y = 0; y < 60; ++y)
      picture.setPixel(x, y, x < 30 ? qRgb(200, 150, 120) : x < 60 ? qRgb(128, 128, 128) : qRgb(110, 140, 210));
  view->setResultImage(picture, true);
  view->centerImage();
  const QPoint centre = view->rect().center();
  const auto at = [&](int column) { return centre + QPoint(column - 45, 0); };

  QTest::mouseClick(choice("mousePicker"), Qt::LeftButton);
  ASSERT_TRUE(view->m_bPickerMode);
  ASSERT_TRUE(choice("mousePicker")->isChecked());
  QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at(15));
  const int reddish = slider("tempSlider")->value();
  QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at(45));
  EXPECT_EQ(sliders().mid(0, 2), (QVector<int>{4500, 549}));
  QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at(75));
  const int bluish = slider("tempSlider")->value();
  EXPECT_LT(reddish, 4500);
  EXPECT_GT(bluish, 4500);
  EXPECT_EQ(steps(), 3);
  EXPECT_TRUE(panel().isPickerMode());

  QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, at(45));
  EXPECT_FALSE(panel().isPickerMode());
  EXPECT_FALSE(view->m_bPickerMode);
  EXPECT_FALSE(choice("mousePicker")->isChecked());
  QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at(15));
  EXPECT_EQ(slider("tempSlider")->value(), bluish);
  EXPECT_EQ(steps(), 3);
}

// With the engine: the automatic white balance of a photograph with a blue cast warms it.
TEST_F(WhiteBalanceTest, AutomaticWhiteBalanceTakesABlueCastOut) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  QImage photo(QString::fromStdString(tarnwick::testing::testdataPath("brackets/Flowers/Flowers2.jpg")));
  ASSERT_FALSE(photo.isNull());
  photo = photo.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < photo.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
    for (int x = 0; x < photo.width(); ++x)
      line[x] = qRgb(qRed(line[x]) * 3 / 4, qGreen(line[x]) * 9 / 10, qMin(255, qBlue(line[x]) * 6 / 5));
  }
  const QString castPath = home_.filePath("blue_cast.png");
  ASSERT_TRUE(photo.save(castPath));

  collectSmallPreviews();
  // How much bluer than red the picture is on average.
  const auto blueCast = [](const QImage& image) {
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) sum += qBlue(image.pixel(x, y)) - qRed(image.pixel(x, y));
    return sum / (double(image.width()) * image.height());
  };

  g_pIPClient->importImages(castPath, false, false, -1, 0, 0, 800, 600, 0);
  const QImage before = waitForSmallPreview(-1);
  ASSERT_FALSE(before.isNull());
  panel().initForLdrImage();
  panel().onAutoWhiteBalance();
  const QImage after = waitForSmallPreview(1);
  ASSERT_FALSE(after.isNull());
  EXPECT_GT(slider("tempSlider")->value(), 4500);
  EXPECT_EQ(steps(), 1);
  // Smaller either way: less blue, and not turned into a stronger cast of the other side.
  EXPECT_LT(std::abs(blueCast(after)), blueCast(before) - 10) << blueCast(before) << " -> " << blueCast(after);
}

// The road of the button on the photographs: each test set's middle frame under the strong cast
// of the fault report (blue multiplied by 1.45 and red by 0.65, clamped) is saved as a JPEG, opened
// as the user opens a file, and balanced by the panel's slot. The grey areas end within 5 levels of
// the blue against red that the automatic white balance leaves on the photograph itself. The
// temperature may stop at the slider's end only when the light lies beyond it: then the grey areas
// may stay bluer (only a warmer setting than the end would take that out, so the end is the closest
// the slider gets), but never turn more than 5 levels warmer.
// A quarter of OldHouse, its sky, then has blue at the ceiling, and nearly all of the sky's colour
// with it: judged by the few pixels of that colour that stayed under the ceiling, the balance stopped
// at 8316 and left 7.8 levels of blue.
TEST_F(WhiteBalanceTest, AStrongCastOpenedAsAFileIsBalancedOffTheSlidersEnds) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  CMainWindow& window = *window_;
  collectSmallPreviews();
  bool answered = false;
  QObject::connect(window.renderView(), &CRenderViewWidget::transMsg, &panel(), [&] { answered = true; });
  // Opens the file and presses the button: the temperature found and the small preview balanced.
  const auto balance = [&](const QString& path) -> std::pair<int, QImage> {
    // The balanced picture is not to be saved: no prompt before the next one opens.
    window.setModified(false);
    panel().setModified(false);
    smallPreviews_.clear();
    answerFileDialogs(path);
    window.onOpenFile();
    EXPECT_TRUE(waitUntilReady(window));
    const QImage opened = waitForSmallPreview(-1);
    smallPreviews_.clear();
    answered = false;
    const int before = steps();
    panel().onAutoWhiteBalance();
    EXPECT_TRUE(waitFor([&] { return answered; }));
    // A pair equal to the one in force changes nothing.
    const QImage shown = steps() > before ? waitForSmallPreview(1) : opened;
    return {slider("tempSlider")->value(), shown.convertToFormat(QImage::Format_RGB32)};
  };
  // Mean blue minus red over the pixels that `grey` marks.
  const auto blueMinusRed = [](const QImage& image, const QImage& grey) {
    double sum = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qRed(grey.pixel(x, y))) {
          sum += qBlue(image.pixel(x, y)) - qRed(image.pixel(x, y));
          ++count;
        }
    return count ? sum / count : 0.0;
  };
  std::vector<std::string> sets(tarnwick::testing::kBracketSets.begin(), tarnwick::testing::kBracketSets.end());
  sets.push_back("Sundown");
  for (const std::string& set : sets) {
    SCOPED_TRACE(set);
    const QString original = QString::fromStdString(tarnwick::testing::bracketPath(set, 2));
    QImage photo(original);
    ASSERT_FALSE(photo.isNull());
    photo = photo.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
      for (int x = 0; x < photo.width(); ++x)
        line[x] = qRgb(qRound(qRed(line[x]) * 0.65), qGreen(line[x]), qMin(255, qRound(qBlue(line[x]) * 1.45)));
    }
    const QString castPath = home_.filePath(QString::fromStdString(set) + "_cast.jpg");
    ASSERT_TRUE(photo.save(castPath, "JPG", 92));

    const auto [ownTemperature, own] = balance(original);
    const auto [temperature, balanced] = balance(castPath);
    ASSERT_FALSE(own.isNull());
    ASSERT_EQ(balanced.size(), own.size());
    EXPECT_GT(temperature, ownTemperature);
    // Grey areas: near-neutral mid-tones of the photograph under its own balance.
    QImage grey(own.size(), QImage::Format_RGB32);
    int greyCount = 0;
    for (int y = 0; y < own.height(); ++y)
      for (int x = 0; x < own.width(); ++x) {
        const QRgb px = own.pixel(x, y);
        const int low = std::min({qRed(px), qGreen(px), qBlue(px)}), high = std::max({qRed(px), qGreen(px), qBlue(px)});
        const bool isGrey = low >= 30 && high <= 170 && high - low <= 24;
        grey.setPixel(x, y, isGrey ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        greyCount += isGrey;
      }
    ASSERT_GT(greyCount, own.width() * own.height() / 50);
    const double left = blueMinusRed(balanced, grey) - blueMinusRed(own, grey);
    if (temperature == slider("tempSlider")->maximum())
      EXPECT_GT(left, -5.0) << "at the slider's end, though the light lies within it";
    else
      EXPECT_NEAR(left, 0.0, 5.0) << "temperature " << temperature << ", on the photograph " << ownTemperature;
  }
}

}  // namespace
