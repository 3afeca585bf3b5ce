// The AVX2 forms of the clipped-highlight rows give the plain forms' bits: every code in every
// channel, values from below the floor to far above the clip level, every channel, and widths that
// leave every remainder after the vectors.
#include "clipped_rows.h"

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using namespace Zal::hdr::clipped;

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(ClippedRows, VectorFormsGiveThePlainFormsBits) {
  if (fastestRowForm() != RowForm::Avx2) GTEST_SKIP() << "the processor has no AVX2";
  cv::RNG random(232);
  for (const int width : {1, 7, 8, 9, 15, 16, 17, 31, 256, 1003}) {
    std::vector<std::uint8_t> own(static_cast<std::size_t>(width)), first(own.size()), second(own.size());
    for (std::size_t i = 0; i < own.size(); ++i) {
      // Every code in turn, in each channel against the others' random ones.
      own[i] = std::uint8_t(i);
      first[i] = std::uint8_t(random.uniform(0, 256));
      second[i] = std::uint8_t(255 - i);
    }
    const CodeRows codes{own.data(), first.data(), second.data()};
    std::vector<float> merged(3 * own.size()), estimate(own.size()), logs(own.size());
    for (float& v : merged) v = random.uniform(0, 4) == 0 ? 0.0f : float(std::exp(random.uniform(-16.0, 4.0)));
    for (float& v : estimate) v = float(std::exp(random.uniform(-4.0, 4.0)));
    for (float& v : logs) v = float(random.uniform(-14.0, 3.0));
    for (int c = 0; c < 3; ++c) {
      std::vector<float> reference[2], channel[2], value[2], weight[2], raised[2];
      for (const RowForm form : {RowForm::Plain, RowForm::Avx2}) {
        const auto f = std::size_t(form);
        reference[f].resize(own.size());
        channel[f].resize(own.size());
        floorRow(merged.data(), c, width, reference[f].data(), channel[f].data(), form);
        value[f] = channel[f];
        weight[f].resize(own.size());
        ratioRow(codes, logs.data(), width, value[f].data(), weight[f].data(), form);
        raised[f].resize(own.size());
        raiseRow(merged.data(), c, codes, estimate.data(), width, raised[f].data(), form);
      }
      EXPECT_TRUE(sameBits(reference[0], reference[1])) << "reference, width " << width << ", channel " << c;
      EXPECT_TRUE(sameBits(channel[0], channel[1])) << "channel, width " << width << ", channel " << c;
      EXPECT_TRUE(sameBits(value[0], value[1])) << "ratio, width " << width << ", channel " << c;
      EXPECT_TRUE(sameBits(weight[0], weight[1])) << "weight, width " << width << ", channel " << c;
      EXPECT_TRUE(sameBits(raised[0], raised[1])) << "raised, width " << width << ", channel " << c;
    }
  }
}

}  // namespace
