// Crop, quarter turns and the view's region in the post-processing project: sizes and pixels.
#include "edit_test_support.h"
#include "support/photographs.h"

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <QVector4D>

namespace zal_testing {
namespace {

using namespace Zal;

// Every pixel tells where it lies: blue from x, green from y.
cv::Mat positionImage(int width, int height) {
  // cv::Mat takes rows before columns, hence height first.
  cv::Mat image(height, width, CV_8UC3);
  // At 40 by 30 the largest values are 39 * 6 = 234 and 29 * 8 = 232, so no two pixels are alike.
  // More than 43 columns or 32 rows would wrap around in uchar and repeat values.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.at<cv::Vec3b>(y, x) = cv::Vec3b(uchar(x * 6), uchar(y * 8), 100);
  return image;
}

// The picture turned counter-clockwise by `degrees`, as the view shows it.
cv::Mat turnedBy(const cv::Mat& image, int degrees) {
  if (degrees == 0) return image.clone();
  cv::Mat out;
  // Anything but 90 and 180 ends as a clockwise quarter, which is right for 270 counter-clockwise.
  cv::rotate(image, out, degrees == 90 ? cv::ROTATE_90_COUNTERCLOCKWISE : degrees == 180 ? cv::ROTATE_180 : cv::ROTATE_90_CLOCKWISE);
  return out;
}

// The parameter is the turn in degrees. crop(), view() and turn() just store settings; the picture
// changes with the next run().
class EditGeometry : public ::testing::TestWithParam<int> {
 protected:
  // The region is x, y, width, height. The entity gets the region's own size, so the crop is not
  // scaled.
  void crop(const QVector4D& region) {
    setValues<CImageEntity>(post_, "CutResultImageEntity", [&](CImageEntity& e) {
      e.setWidth(int(region.z()));
      e.setHeight(int(region.w()));
    });
    setValues<CROIMaker>(post_, "CutROIMaker", [&](CROIMaker& o) {
      o.setROI(region);
      o.needSetRoI(true);
    });
  }
  // Here the size is given apart from the region: 400 by 300 shown at 200 by 150 halves the
  // picture.
  void view(const QVector4D& region, int width, int height) {
    setValues<CImageEntity>(post_, "WorkingImageEntity", [&](CImageEntity& e) {
      e.setWidth(width);
      e.setHeight(height);
    });
    setValues<CROIMaker>(post_, "MainROIMaker", [&](CROIMaker& o) {
      o.setROI(region);
      o.needSetRoI(true);
    });
  }
  void turn(int degrees) { setValues<CRotate>(post_, "Rotate#0", [&](CRotate& o) { o.setValue(degrees); }); }
  int run(const char* from = "Algorithm_Noise#0") { return findObject<CBaseObject>(post_, from)->execute(true); }
  cv::Mat output() { return imageOf(post_, "OutputImageEntity"); }

  InstalledInstance post_ = installedInstance("postprocess.cfg");
};

TEST_P(EditGeometry, CropThenTurnMovesWholePixels) {
  const cv::Mat source = positionImage(40, 30);
  putImage(post_, "LDRCacheImageEntity", source);
  crop({5, 4, 20, 10});
  turn(GetParam());
  ASSERT_EQ(run(), 0);
  // The crop comes before the turn, so the region is counted in the unturned picture and 20 by 10
  // comes out as 10 by 20 after a quarter.
  const cv::Mat expected = turnedBy(source(cv::Rect(5, 4, 20, 10)), GetParam());
  const cv::Mat result = output();
  ASSERT_EQ(result.size(), expected.size());
  EXPECT_EQ(cv::norm(result, expected, cv::NORM_INF), 0);
  // The cut result keeps the unturned crop for the effect preview.
  EXPECT_EQ(findObject<CImageEntity>(post_, "CutResultImageEntity")->getWidth(), 20);
}

TEST_P(EditGeometry, AdjustedPictureTurnsLikeTheUnturnedOne) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  putImage(post_, "LDRCacheImageEntity", photo());
  crop({7, 5, 401, 299});
  setValues<CAlgorithmGlobalBrightness>(post_, "AlgorithmGlobal_Brightness#0", [](auto& o) { o.setValue(40); });
  turn(0);
  ASSERT_EQ(run(), 0);
  // The project's own unturned result, turned by OpenCV, is the reference; the second run must
  // match it to the last level, odd sizes included.
  const cv::Mat expected = turnedBy(output(), GetParam());
  turn(GetParam());
  ASSERT_EQ(run(), 0);
  ASSERT_EQ(output().size(), expected.size());
  EXPECT_EQ(cv::norm(output(), expected, cv::NORM_INF), 0);
}

TEST_P(EditGeometry, ViewRegionIsScaledToTheWorkingSizeAndTurnedInThePass) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  putImage(post_, "LDRCacheImageEntity", photo());
  view({40, 30, 400, 300}, 200, 150);
  turn(GetParam());
  ASSERT_EQ(run(), 0);
  cv::Mat half;
  cv::resize(photo()(cv::Rect(40, 30, 400, 300)), half, {200, 150}, 0, 0, cv::INTER_LINEAR);
  const cv::Mat expected = turnedBy(half, GetParam());
  const cv::Mat result = output();
  ASSERT_EQ(result.size(), expected.size());
  // Two levels allow for rounding in the interpolation. For the corners, 2 in each of three
  // channels gives a distance of sqrt(12), about 3.46, hence 3.5 below; Vec3i keeps negative
  // differences that Vec3b would cut to 0.
  EXPECT_LE(cv::norm(result, expected, cv::NORM_INF), 2);
  // Corner pixels: top-left and bottom-right of the turned result.
  for (const cv::Point corner : {cv::Point(0, 0), cv::Point(result.cols - 1, result.rows - 1)})
    EXPECT_LE(cv::norm(cv::Vec3i(result.at<cv::Vec3b>(corner)) - cv::Vec3i(expected.at<cv::Vec3b>(corner))), 3.5);
}

INSTANTIATE_TEST_SUITE_P(FourTurns, EditGeometry, ::testing::Values(0, 90, 180, 270));

// Runs once and without a parameter, so GetParam() must not be used in it.
TEST_F(EditGeometry, RegionsOutsideThePictureAreClippedAndEmptyOnesRefused) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  putImage(post_, "LDRCacheImageEntity", photo());
  const cv::Size size = photo().size();
  // Asks for 200 by 200 where 71 by 47 pixels are left; the rest is cut off, not stretched.
  crop({float(size.width - 71), float(size.height - 47), 200, 200});
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(output().size(), cv::Size(71, 47));
  EXPECT_EQ(cv::norm(output(), photo()(cv::Rect(size.width - 71, size.height - 47, 71, 47)), cv::NORM_INF), 0);

  setValues<CROIMaker>(post_, "CutROIMaker", [](CROIMaker& o) { o.needSetRoI(false); });
  // Half of the view's region lies left of the picture: half of the asked width comes back.
  view({-40, 0, 80, 60}, 160, 120);
  ASSERT_EQ(run(), 0);
  // Columns -40 to 40 are asked for and 40 of those 80 exist, so 160 * 40 / 80 = 80; the height is
  // fully covered.
  EXPECT_EQ(output().size(), cv::Size(80, 120));

  // No width, a negative height, and a start beyond the right edge.
  for (const QVector4D region : {QVector4D(0, 0, 0, 100), QVector4D(10, 10, 50, -5), QVector4D(5000, 10, 50, 50)}) {
    view(region, 100, 100);
    QString message;
    EXPECT_LT(run(), 0);
    // The error can be read at the object where the run began, while its text names the one that
    // refused.
    EXPECT_LT(findObject<CBaseObject>(post_, "Algorithm_Noise#0")->getLastError(&message), 0);
    EXPECT_TRUE(message.contains("MainROIMaker")) << message.toStdString();
  }
}

TEST_F(EditGeometry, IntermediateEntitiesShowTheEditedPictureToReaders) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  putImage(post_, "LDRCacheImageEntity", photo());
  setValues<CAlgorithmGlobalBrightness>(post_, "AlgorithmGlobal_Brightness#0", [](auto& o) { o.setValue(60); });
  crop({10, 10, 300, 200});
  ASSERT_EQ(run(), 0);
  auto* entity = findObject<CImageEntity>(post_, "BrightnessResultImageEntity");
  EXPECT_EQ(entity->getWidth(), 300);
  EXPECT_EQ(entity->getDepth(), 8);
  const cv::Mat shown = imageOf(post_, "BrightnessResultImageEntity");
  // Brightness is the one adjustment set, so the picture after it equals the final output.
  EXPECT_EQ(cv::norm(shown, output(), cv::NORM_INF), 0);
  // Equality would also hold if brightness had done nothing; this rules that out.
  EXPECT_GT(meanLuma(shown), meanLuma(photo()(cv::Rect(10, 10, 300, 200))));
}

}  // namespace
}  // namespace zal_testing
