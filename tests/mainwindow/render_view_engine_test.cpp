// The view on the real engine client with a bracket set of the test photographs: it asks for a
// region, gets the engine's rendering of exactly that region, and draws it where it belongs.
#include "view_fixture.h"

#include "support/photographs.h"
#include "support/image_difference.h"
#include "support/test_images.h"
#include "support/wait_limits.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTransform>

#include <cmath>
#include <functional>
#include <map>

namespace view_testing {
namespace {

// Long enough for a merge in a sanitizer build on a busy machine.
constexpr int kWaitLimitMs = tarnwick::testing::waitLimitMs(120000);
constexpr int kImportRequest = 2;

using tarnwick::testing::meanLevelDifference;

class RenderViewEngineTest : public RenderViewTest {
 protected:
  void SetUp() override {
    RenderViewTest::SetUp();
    // What the main window does with every preview answer and with the loaded document.
    QObject::connect(&client(), &Zal::CIPClient::updatePreview, view_.get(), [this](int requestId, const QImage& image) {
      answers_[requestId] = image;
      view_->setResultImage(image, true);
      view_->centerImage();
    });
    QObject::connect(&client(), &Zal::CIPClient::updateWorkingImg, view_.get(),
                     [this](int requestId, int width, int height) {
                       if (requestId == kImportRequest) loaded_ = QSize(width, height);
                     });
  }

  bool waitUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < kWaitLimitMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
  }

  QImage answer(int requestId) {
    EXPECT_TRUE(waitUntil([&] { return answers_.count(requestId) > 0; })) << "no preview " << requestId;
    return answers_[requestId];
  }

  // Opens the bracket set as the main window does; skips when the photographs are not there.
  void openBracket() {
    TARNWICK_NEEDS_PHOTOGRAPHS();
    QStringList paths;
    for (int k = 1; k <= 3; ++k)
      paths << QString::fromStdString(tarnwick::testing::testdataPath("brackets/Flowers/Flowers" + std::to_string(k) + ".jpg"));
    view_->clearImage(true);
    client().importImages(paths.join(';'), false, false, kImportRequest, 0, 0, 800, 600, 0);
    ASSERT_TRUE(waitUntil([&] { return loaded_.isValid(); }));
    ASSERT_FALSE(loaded_.isEmpty()) << "the import failed";
    // As the main window does: the working picture's size, then the preview of the fitted view.
    view_->setImageInfo(loaded_.width(), loaded_.height(), 1.0);
    view_->setZoom(view_->calcFitZoom(), kImportRequest, false);
    ASSERT_TRUE(waitUntil([&] { return answers_.count(kImportRequest) > 0; }));
  }

  // The display size on the screen, as the engine draws it (whole pixels).
  QSize shownSize() const {
    const QSizeF d = view_->displaySize();
    const QSize along(int(d.width()), int(d.height()));
    return view_->m_rotation % 180 ? along.transposed() : along;
  }
  static QPoint centredIn(QSize size) { return {(kViewSize.width() - size.width()) / 2, (kViewSize.height() - size.height()) / 2}; }

  std::map<int, QImage> answers_;
  QSize loaded_;
};

TEST_F(RenderViewEngineTest, DrawsTheEnginesRenderingOfTheVisibleRegion) {
  openBracket();
  if (HasFatalFailure() || IsSkipped()) return;
  ASSERT_EQ(loaded_, QSize(1080, 720));
  const QImage working = client().getLDRCacheImage();

  // Fitted: the whole picture at display size, centred on the grey.
  view_->setZoom(view_->calcFitZoom(), 5);
  const QImage fitted = answer(5);
  const QSize fitSize = shownSize();
  ASSERT_EQ(fitted.size(), fitSize);
  ASSERT_EQ(fitSize.height(), 533);
  QImage shown = grab();
  EXPECT_LT(meanLevelDifference(shown.copy(QRect(centredIn(fitSize), fitSize)), fitted), 0.5);
  EXPECT_EQ(shown.pixel(400, 20) & RGB_MASK, qRgb(87, 87, 87) & RGB_MASK);
  EXPECT_LT(meanLevelDifference(fitted, working.scaled(fitSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)), 8);

  // At 1:1 the view asks for the middle 800 x 600 and shows it over the whole view.
  view_->setZoom(1.0, 6);
  ASSERT_EQ(view_->requestRegion(), QRectF(140, 60, 800, 600));
  const QImage middle = answer(6);
  ASSERT_EQ(middle.size(), QSize(800, 600));
  EXPECT_LT(meanLevelDifference(grab(), middle), 0.5);
  const double there = meanLevelDifference(middle, working.copy(140, 60, 800, 600));
  EXPECT_LT(there, 8);
  EXPECT_LT(there * 2, meanLevelDifference(middle, working.copy(100, 60, 800, 600)));

  // Turned a quarter counter-clockwise: the picture stands upright, fitted to the view's height.
  answers_.erase(1);
  view_->setRotation(90);
  const QImage turned = answer(1);
  const QSize turnedSize = shownSize();
  ASSERT_EQ(turned.size(), turnedSize);
  ASSERT_EQ(turnedSize.height(), 600);
  const QImage expected = working.transformed(QTransform().rotate(270))
                              .scaled(turnedSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const double upright = meanLevelDifference(turned, expected);
  EXPECT_LT(upright, 8);
  EXPECT_LT(upright * 2, meanLevelDifference(turned, expected.mirrored(true, true)));
  EXPECT_LT(meanLevelDifference(grab().copy(QRect(centredIn(turnedSize), turnedSize)), turned), 0.5);
}

}  // namespace
}  // namespace view_testing
