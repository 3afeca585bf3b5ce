// The panel's white balance: the five colour sliders follow each other without echo, every change
// ends with the temperature and tint pair in the engine, and picks and the automatic answer set it.
#include "engine_requests.h"
#include "main_window.h"
#include "panel_constants.h"
#include "panel_fixture.h"
#include "render_view_widget.h"
#include "white_balance.h"

#include <gtest/gtest.h>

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

}  // namespace
