/*
 * Checks how ptRotateClone turns an image by quarter turns and mirrors it on request. The 3 x 2
 * source gives each sample its own value, so a table of source positions shows where each
 * destination pixel came from and not just that the size is right. A second test covers inputs
 * that give a null result and an image one pixel wide.
 */
#include "faldrex/faldrex.h"
#include "ipl_image.h"

#include <gtest/gtest.h>

#include <functional>

namespace faldrex {
namespace {

using testing::IplPtr;
using testing::makeImage;
using testing::sampleAt;

// Every pixel of the 3 x 2 source is told apart by its value.
int id(int x, int y, int c) { return 10 * (y * 3 + x) + c; }

struct RotationCase {
  int orientation, mirror, width, height;
  std::function<std::pair<int, int>(int x, int y)> source;  // source pixel of destination (x, y)
};

// The mirror acts after the turn: it swaps the destination's columns, so (y, 1 - x) for
// orientation 1 becomes (y, x). Orientations count modulo 4, negative ones included: 5 acts as 1,
// and -6 as 2.
TEST(QuarterTurnRotation, EveryOrientationAndMirror) {
  IplPtr src = makeImage(3, 2, IPL_DEPTH_8U, 3, id);  // rows of 9 bytes padded to 12
  const RotationCase cases[] = {
      {0, 0, 3, 2, [](int x, int y) { return std::pair(x, y); }},
      {1, 0, 2, 3, [](int x, int y) { return std::pair(y, 1 - x); }},
      {2, 0, 3, 2, [](int x, int y) { return std::pair(2 - x, 1 - y); }},
      {3, 0, 2, 3, [](int x, int y) { return std::pair(2 - y, x); }},
      {0, 1, 3, 2, [](int x, int y) { return std::pair(2 - x, y); }},
      {1, 1, 2, 3, [](int x, int y) { return std::pair(y, x); }},
      {2, 1, 3, 2, [](int x, int y) { return std::pair(x, 1 - y); }},
      {3, 1, 2, 3, [](int x, int y) { return std::pair(2 - y, 1 - x); }},
      {4, 0, 3, 2, [](int x, int y) { return std::pair(x, y); }},
      {5, 0, 2, 3, [](int x, int y) { return std::pair(y, 1 - x); }},
      {-1, 0, 2, 3, [](int x, int y) { return std::pair(2 - y, x); }},  // one turn back: as 3
      {-6, 1, 3, 2, [](int x, int y) { return std::pair(x, 1 - y); }},
  };
  for (const RotationCase& c : cases) {
    IplPtr out(ptRotateClone(src.get(), c.orientation, c.mirror));
    // Stops at a null result or a wrong size, since the loops below read pixels without further
    // checks.
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->width, c.width) << c.orientation << "/" << c.mirror;
    ASSERT_EQ(out->height, c.height);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        // For orientation 1, destination (0, 0) comes from source (0, 1), whose channel 0 is 10 *
        // (1 * 3 + 0) = 30.
        const auto [sx, sy] = c.source(x, y);
        for (int ch = 0; ch < 3; ++ch)
          EXPECT_EQ(sampleAt(out.get(), x, y, ch), id(sx, sy, ch)) << c.orientation << "/" << c.mirror;
      }
  }
}

TEST(QuarterTurnRotation, OnlyEightBitThreeChannelSources) {
  IplPtr grey = makeImage(3, 2, IPL_DEPTH_8U, 1);
  IplPtr deep = makeImage(3, 2, IPL_DEPTH_16U, 3);
  EXPECT_EQ(ptRotateClone(grey.get(), 1, 0), nullptr);
  EXPECT_EQ(ptRotateClone(deep.get(), 1, 0), nullptr);
  EXPECT_EQ(ptRotateClone(nullptr, 1, 0), nullptr);
  IplPtr line = makeImage(1, 5, IPL_DEPTH_8U, 3, id);
  IplPtr turned(ptRotateClone(line.get(), 1, 0));
  EXPECT_EQ(turned->width, 5);
  EXPECT_EQ(turned->height, 1);
}

}  // namespace
}  // namespace faldrex
