/*
 * Follows a histography record from creation to use: pixel counts per channel, the temperature and
 * tint estimate, and the drawing on a canvas. Small generated images have counts that can be
 * worked out by hand, while bracketed photographs only have to give plausible estimates. Each
 * record is created from an image first, then read or drawn, and HistographyPtr frees it at the
 * end of its scope.
 */
#include "faldrex/faldrex.h"
#include "handles.h"
#include "ipl_image.h"
#include "pt/histography.h"
#include "support/test_images.h"
#include "support/photographs.h"

#include <gtest/gtest.h>

#include <memory>

namespace faldrex {
namespace {

using testing::HistographyPtr;
using testing::IplPtr;
using testing::makeImage;
using testing::sampleAt;

TEST(HistographyCount, SixteenBitSamplesCountByTheirHighByte) {
  IplPtr image = makeImage(4, 1, IPL_DEPTH_16U, 3, [](int x, int, int c) {
    const int samples[4] = {0, 255, 65280, 65535};
    // Green and red hold 1792, whose high byte is 7, so all four pixels fall into that one bin.
    return c == 0 ? samples[x] : 256 * 7;
  });
  HistographyPtr h(ptCreateHistography(image.get()));
  EXPECT_EQ(h->pixelCount, 4);
  // 0 and 255 both have a high byte of 0, while 65280 (255 * 256) and 65535 both have 255, so each
  // end bin gets two pixels.
  EXPECT_EQ(h->blue[0], 2);
  EXPECT_EQ(h->blue[255], 2);
  EXPECT_EQ(h->green[7], 4);
  EXPECT_EQ(h->red[7], 4);
}

TEST(HistographyCount, PixelsWithABrightChannelStayOutOfTheEstimate) {
  const auto warm = [](int, int, int c) { return 50 + 60 * c; };
  IplPtr plain = makeImage(8, 8, IPL_DEPTH_8U, 3, warm);
  IplPtr withHighlights = makeImage(8, 8, IPL_DEPTH_8U, 3, [&](int x, int y, int c) {
    return x == 0 ? (c == 0 ? 250 : 10) : warm(x, y, c);  // a blue column at 250 is not admitted
  });
  HistographyPtr a(ptCreateHistography(plain.get())), b(ptCreateHistography(withHighlights.get()));
  // The eight bright pixels are still counted in the histogram; they are left out of the estimate
  // alone.
  EXPECT_EQ(b->blue[250], 8);
  double ta = 0, tinta = 0, tb = 0, tintb = 0;
  ptGetTemp(a.get(), &ta, &tinta);
  ptGetTemp(b.get(), &tb, &tintb);
  EXPECT_LT(ta, 5000);  // more red than blue
  // 56 admitted pixels have the same colour as the 64 of the plain picture, so the estimate must
  // not depend on how many were admitted.
  EXPECT_DOUBLE_EQ(ta, tb);
  EXPECT_DOUBLE_EQ(tinta, tintb);

  IplPtr allBright = makeImage(3, 3, IPL_DEPTH_8U, 3, [](int, int, int c) { return c == 1 ? 255 : 40; });
  HistographyPtr none(ptCreateHistography(allBright.get()));
  EXPECT_EQ(none->temperature, 6504.0);  // nothing admitted: the neutral estimate
  EXPECT_EQ(none->tint, 1.0);
}

TEST(HistographyCount, OtherImagesGiveAZeroRecord) {
  IplPtr floats = makeImage(4, 4, IPL_DEPTH_32F, 3);
  IplPtr grey = makeImage(4, 4, IPL_DEPTH_8U, 1, [](int, int, int) { return 9; });
  // Even a null image yields a record, which must be freed like any other.
  for (IplImage* image : {floats.get(), grey.get(), static_cast<IplImage*>(nullptr)}) {
    HistographyPtr h(ptCreateHistography(image));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->pixelCount, 0);
    EXPECT_EQ(h->temperature, 0);
    EXPECT_EQ(h->blue[0] + h->blue[9], 0);
  }
}

int shaded(int v, int d, int passes) {
  // Division truncates after every pass, so the passes cannot be folded into one factor. At d = 1
  // the factor is 49 / 67, and 200 goes to 146, 106 and 77; at d = 5 it is 65 / 67, so the shadow
  // fades with distance.
  for (int k = 0; k < passes; ++k) v = v * ((10 - d) * d + 40) / 67;
  return v;
}

TEST(HistographyDraw, ZeroRecordDrawsAGreyBottomRowWithThreeShadows) {
  IplPtr floats = makeImage(2, 2, IPL_DEPTH_32F, 3);
  HistographyPtr h(ptCreateHistography(floats.get()));
  IplPtr canvas = makeImage(7, 12, IPL_DEPTH_8U, 3, [](int, int, int) { return 200; });
  ptDrawHistography(h.get(), canvas.get());
  for (int x = 0; x < 7; ++x) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(sampleAt(canvas.get(), x, 11, c), 149);
    for (int d = 1; d <= 5; ++d) EXPECT_EQ(sampleAt(canvas.get(), x, 11 - d, 1), shaded(200, d, 3)) << d;
    // Row 5 is six above the bottom row, one past the reach of the shadow, and keeps its 200.
    EXPECT_EQ(sampleAt(canvas.get(), x, 5, 0), 200);
  }
}

TEST(HistographyDraw, UnsuitableCanvasesAreLeftAlone) {
  IplPtr image = makeImage(4, 4, IPL_DEPTH_8U, 3, [](int x, int, int) { return x * 60; });
  HistographyPtr h(ptCreateHistography(image.get()));
  IplPtr narrow = makeImage(1, 8, IPL_DEPTH_8U, 3, [](int, int, int) { return 7; });
  IplPtr single = makeImage(8, 8, IPL_DEPTH_8U, 1, [](int, int, int) { return 7; });
  ptDrawHistography(h.get(), narrow.get());
  ptDrawHistography(h.get(), single.get());
  // A null canvas has nothing to compare, so this call passes if it returns normally.
  ptDrawHistography(h.get(), nullptr);
  EXPECT_EQ(sampleAt(narrow.get(), 0, 7, 0), 7);
  EXPECT_EQ(sampleAt(single.get(), 0, 7, 0), 7);
}

TEST(HistographyPhoto, TemperatureOfARealPhotoIsPlausibleAndTheDrawingCoversEveryColumn) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  for (const std::string& set : tarnwick::testing::kBracketSets) {
    const auto frames = tarnwick::testing::loadBracketSet(set, 0.3);
    IplPtr image = testing::fromMat(frames[1]);
    HistographyPtr h(ptCreateHistography(image.get()));
    EXPECT_EQ(h->pixelCount, image->width * image->height);
    double temperature = 0, tint = 0;
    ptGetTemp(h.get(), &temperature, &tint);
    EXPECT_GT(temperature, 3000) << set;
    EXPECT_LT(temperature, 12000) << set;
    EXPECT_GT(tint, 0.5) << set;
    EXPECT_LT(tint, 2.0) << set;

    IplPtr canvas = makeImage(256, 100);
    ptDrawHistography(h.get(), canvas.get());
    // makeImage clears the canvas, so a non-zero byte in the bottom row proves that the column was
    // drawn. Steps of 15 end exactly on the last column, 255.
    for (int x = 0; x < 256; x += 15) EXPECT_NE(sampleAt(canvas.get(), x, 99, 1), 0) << set << " column " << x;
  }
}

}  // namespace
}  // namespace faldrex
