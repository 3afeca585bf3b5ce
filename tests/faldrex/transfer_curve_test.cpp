/*
 * Checks a gamma curve made of a straight segment near zero and a power segment above it, in both
 * directions, and the two integer tables built from it. The encoded side counts in 1/256 and the
 * linear side in 1/65536, so the tables have 256 and 65536 entries. Expected values follow from
 * the derived fields checked first, through the split between segments, to the tables and their
 * round trip.
 */
#include "pixel/pipelines/transfer_curve.h"

#include <gtest/gtest.h>

#include <cmath>

namespace faldrex {
namespace {

TEST(TransferCurve, SrgbCurveHasTheExpectedDerivedFields) {
  const TransferCurve t = pxSrgbTransferCurve();
  // The fields hang together: slope times invSlope is 1, and linearBreak times slope gives
  // encodedBreak, 0.003039934 × 12.923212 ≈ 0.0392857.
  EXPECT_FLOAT_EQ(t.slope, 12.923212f);
  EXPECT_FLOAT_EQ(t.invSlope, 0.07738014f);
  EXPECT_FLOAT_EQ(t.encodedBreak, 0.039285712f);
  EXPECT_FLOAT_EQ(t.linearBreak, 0.003039934f);
  EXPECT_FLOAT_EQ(t.invOnePlusA, 0.94786727f);
  EXPECT_FLOAT_EQ(t.invGamma, 0.41666666f);
}

TEST(TransferCurve, BreakPointsSplitTheSegments) {
  const TransferCurve t = pxSrgbTransferCurve();
  // Encoded 10/256 is still straight, 11/256 on the power segment; linear 199/65536 and 200/65536
  // likewise. On the straight segment a value is only scaled.
  EXPECT_LE(10.0f / 256, t.encodedBreak);
  EXPECT_GT(11.0f / 256, t.encodedBreak);
  EXPECT_LE(199.0f / 65536, t.linearBreak);
  EXPECT_GT(200.0f / 65536, t.linearBreak);
  EXPECT_FLOAT_EQ(pxTransferToLinear(t, 10.0f / 256), 10.0f / 256 * t.invSlope);
  EXPECT_FLOAT_EQ(pxTransferFromLinear(t, 199.0f / 65536), 199.0f / 65536 * t.slope);
  // The segments meet: either side of each break point the values nearly agree.
  EXPECT_NEAR(pxTransferToLinear(t, t.encodedBreak), pxTransferToLinear(t, std::nextafter(t.encodedBreak, 1.0f)), 1e-6);
  EXPECT_NEAR(pxTransferFromLinear(t, t.linearBreak), pxTransferFromLinear(t, std::nextafter(t.linearBreak, 1.0f)), 1e-5);
}

TEST(TransferCurve, LinearizeTableEntries) {
  const LinearizeTable table = makeLinearizeTable(pxSrgbTransferCurve());
  ASSERT_EQ(table.size(), 256u);
  // Entries drop their fraction: index 1 gives 1/256 × 0.07738014 × 65536 = 19.8, stored as 19.
  // Index 255 stands for 255/256, not 1, so the last entry stays below 65535.
  const int cases[][2] = {{0, 0}, {1, 19}, {10, 198}, {11, 218}, {128, 14027}, {255, 64955}};
  for (const auto& [index, value] : cases) EXPECT_EQ(table[std::size_t(index)], value) << "entry " << index;
}

TEST(TransferCurve, DelinearizeTableEntries) {
  const DelinearizeTable table = makeDelinearizeTable(pxSrgbTransferCurve());
  ASSERT_EQ(table.size(), 65536u);
  const int cases[][2] = {{0, 0}, {32768, 188}, {65535, 255}};
  for (const auto& [index, value] : cases) EXPECT_EQ(table[std::size_t(index)], value) << "entry " << index;
}

TEST(TransferCurve, RoundTripGivesEveryValueBackOrOneLess) {
  const TransferCurve t = pxSrgbTransferCurve();
  const LinearizeTable lin = makeLinearizeTable(t);
  const DelinearizeTable delin = makeDelinearizeTable(t);
  for (int v = 0; v < 256; ++v) {
    const int back = delin[lin[std::size_t(v)]];
    EXPECT_TRUE(back == v || back == v - 1) << v << " came back as " << back;
  }
  // Both tables round down, so the loss can add up to a step: 1 becomes 19, and 19/65536 ×
  // 12.923212 × 256 = 0.96 falls to 0.
  EXPECT_EQ(delin[lin[1]], 0);
}

TEST(TransferCurve, GammaOneIsTheIdentityAndZeroOffsetAPurePower) {
  TransferCurve identity;
  pxTransferCurveInit(identity, 0.055f, 1.0f);
  // Equality is exact here, and values far above 1 must come back unclamped, although the offset
  // passed in is not zero.
  for (float v : {0.0f, 0.25f, 1.0f, 1234.5f, 1e7f}) {
    EXPECT_EQ(pxTransferToLinear(identity, v), v);
    EXPECT_EQ(pxTransferFromLinear(identity, v), v);
  }
  TransferCurve power;
  pxTransferCurveInit(power, 0.0f, 2.0f);
  EXPECT_EQ(pxTransferToLinear(power, 0.0f), 0.0f);
  EXPECT_EQ(pxTransferFromLinear(power, 0.0f), 0.0f);
  EXPECT_FLOAT_EQ(pxTransferToLinear(power, 0.5f), 0.25f);
  EXPECT_FLOAT_EQ(pxTransferFromLinear(power, 0.25f), 0.5f);
}

}  // namespace
}  // namespace faldrex
