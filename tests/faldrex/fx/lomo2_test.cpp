/*
 * Renders generated pictures through applyLomo2 and compares the bytes with the preset curves,
 * with other grades, and with in-place and tiled runs.
 */
#include "fixtures.h"
#include "fx/kernels.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace faldrex {
namespace {

using namespace testing;

const auto lomo2 = variantOf<applyLomo2>;

TEST(Lomo2, EachGradeIsItsOwnCurveSetAndOthersFallBackToSeventeen) {
  IplPtr picture = colourful(16, 16);
  std::set<std::vector<std::uint8_t>> distinct;
  for (int n = 1; n <= 20; ++n) {
    IplPtr out = rendered(picture.get(), lomo2(n));
    expectThroughCurves(out.get(), picture.get(), pxLomo2Preset(n), "grade " + std::to_string(n));
    distinct.insert(rawBytes(out.get()));
  }
  // The set drops equal renderings, so a size of 20 means that no two grades gave the same bytes
  // on this picture.
  EXPECT_EQ(distinct.size(), 20u);
  const std::vector<std::uint8_t> seventeen = rawBytes(rendered(picture.get(), lomo2(17)).get());
  for (const int n : {0, 21, -5}) EXPECT_EQ(rawBytes(rendered(picture.get(), lomo2(n)).get()), seventeen) << n;
}

TEST(Lomo2, InPlaceAndTilesGiveTheWholePicture) {
  IplPtr picture = colourful(29, 19);
  IplPtr inPlace = colourful(29, 19);
  // A 29-pixel row is 87 bytes padded to 88, so stride mistakes would show here too.
  applyLomo2(inPlace.get(), inPlace.get(), 11, nullptr);
  EXPECT_EQ(rawBytes(inPlace.get()), rawBytes(rendered(picture.get(), lomo2(11)).get()));
  expectTilesMatchWhole("lomo2 11", picture.get(), lomo2(11));
}

}  // namespace
}  // namespace faldrex
