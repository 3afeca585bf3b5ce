// The post-processing worker with the engine's edit objects at work on a photograph.
#include "post_process_test_support.h"

#include "support/test_images.h"
#include "support/photographs.h"

#include <QImage>

namespace {

using namespace worker_testing;

double meanLuma(const QImage& picture) {
  const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
  double sum = 0;
  for (int y = 0; y < grey.height(); ++y) {
    const uchar* row = grey.constScanLine(y);
    for (int x = 0; x < grey.width(); ++x) sum += row[x];
  }
  return sum / (double(grey.width()) * grey.height());
}

using PostProcessEngine = PostProcessTest;

TEST_F(PostProcessEngine, BrightnessCommandBrightensTheOutputPicture) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  const cv::Mat photo = tarnwick::testing::loadBracketSet("OldHouse", 0.1)[1];
  seed("LDRCacheImageEntity", photo);
  Zal::CImageEntity* result = client().entity("ResultImageEntity");
  // What the engine client does after tone mapping: the whole edit graph from the noise reduction.
  render(false);
  const QImage before = result->getQImage(0);
  ASSERT_FALSE(before.isNull());
  EXPECT_EQ(before.size(), QSize(photo.cols, photo.rows));

  expectAnswer(execute(false, makeCommand(EPA_BRIGHTNESS, 1, false, 60)), 0, "", 1);
  const QImage after = result->getQImage(0);
  ASSERT_EQ(after.size(), before.size());
  EXPECT_GT(meanLuma(after), meanLuma(before) + 10);
}

}  // namespace
