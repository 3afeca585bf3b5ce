// The alignment judges its candidates on a grid of samples: the grid's samples of a frame, and
// the frame moved by a measured motion computed on the grid only, must be exactly the full-size
// frame's (and the full-size moved frame's) pixels there.
#include "frame_set.h"
#include "huge_pages.h"
#include "judging_grid.h"
#include "motion_estimate.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <random>

namespace {

using Zal::hdr::FrameSet;

struct Frames {
  Zal::hdr::PlaneBlock memory;
  FrameSet set;

  Frames(int width, int height, std::mt19937& random)
      : memory(FrameSet::bytesFor(width, height, 2)), set(width, height, 1, 1, memory.data()) {
    // Noise over a smooth pattern, so that every interpolation weight shows in the result.
    cv::Mat image(height, width, CV_8UC3);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        for (int c = 0; c < 3; ++c)
          image.at<cv::Vec3b>(y, x)[c] = cv::saturate_cast<std::uint8_t>(128 + 90 * std::sin(0.05 * x + c) *
                                                                              std::cos(0.07 * y) +
                                                                          int(random() % 61) - 30);
    set.load(0, image);
  }
};

TEST(JudgingSamples, MotionOnTheGridGivesTheFullMovedFramesPixels) {
  std::mt19937 random(23);
  for (int trial = 0; trial < 12; ++trial) {
    const int width = std::uniform_int_distribution(40, 900)(random);
    const int height = std::uniform_int_distribution(40, 700)(random);
    Frames source(width, height, random);
    // Rotations up to 3 degrees about any point, fractional shifts up to 20 pixels, and whole shifts.
    const double angle = trial % 4 == 3 ? 0.0 : std::uniform_real_distribution(-0.05, 0.05)(random);
    const float dx = std::uniform_real_distribution(-20.0f, 20.0f)(random);
    const float dy = std::uniform_real_distribution(-20.0f, 20.0f)(random);
    const cv::Matx23f motion(float(std::cos(angle)), float(-std::sin(angle)), trial % 4 == 3 ? std::round(dx) : dx,
                             float(std::sin(angle)), float(std::cos(angle)), trial % 4 == 3 ? std::round(dy) : dy);
    // The spare takes the full moved frame.
    const FrameSet::Frame& full = source.set.spare(0);
    Zal::hdr::moveFrame(source.set, 0, motion, full);
    // Grids of about 1000 to 80000 samples: steps 1 to 20.
    const Zal::hdr::JudgingGrid grid(source.set, std::uniform_real_distribution(1e3, 8e4)(random));
    Zal::hdr::JudgingGrid::Samples sampled(grid.size());
    Zal::hdr::moveFrameSampled(source.set, 0, motion, grid.step(), sampled.frame());
    const Zal::hdr::JudgingGrid::Samples expected = grid.sample(full);
    for (std::size_t c = 0; c < 3; ++c)
      for (std::size_t i = 0; i < grid.size(); ++i)
        ASSERT_EQ(int(sampled.frame()[c][i]), int(expected.frame()[c][i]))
            << width << "x" << height << " step " << grid.step() << " plane " << c << " sample " << i;
  }
}

TEST(JudgingSamples, GridSamplesAreTheFramesPixelsRowByRow) {
  std::mt19937 random(3);
  Frames frames(103, 58, random);
  const Zal::hdr::JudgingGrid grid(frames.set, 600.0);  // step 3: 35 x 20 samples
  ASSERT_EQ(grid.step(), 3);
  ASSERT_EQ(grid.width(), 35);
  ASSERT_EQ(grid.height(), 20);
  const Zal::hdr::JudgingGrid::Samples samples = grid.sample(frames.set.frame(0));
  for (int c = 0; c < 3; ++c)
    for (int gy = 0; gy < grid.height(); ++gy)
      for (int gx = 0; gx < grid.width(); ++gx)
        ASSERT_EQ(samples.frame()[std::size_t(c)][std::size_t(gy * grid.width() + gx)],
                  frames.set.frame(0)[std::size_t(c)][std::size_t(3 * gy * 103 + 3 * gx)]);
}

}  // namespace
