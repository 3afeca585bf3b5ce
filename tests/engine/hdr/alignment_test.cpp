// Alignment of moved and rotated frames, including the brightest, half-clipped one.
#include "alignment.h"
#include "bracket_fixture.h"
#include "frame_set.h"
#include "huge_pages.h"
#include "support/photographs.h"
#include "support/sanitizer_sweep.h"
#include "support/test_images.h"
#include "zal_hdr/exposure.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace {

using Zal::hdr::FrameSet;

struct Motion {
  const char* name;
  double dx, dy, degrees;
};

cv::Mat moved(const cv::Mat& frame, const Motion& m) {
  cv::Mat transform = cv::getRotationMatrix2D(cv::Point2f(frame.cols / 2.0f, frame.rows / 2.0f), m.degrees, 1.0);
  transform.at<double>(0, 2) += m.dx;
  transform.at<double>(1, 2) += m.dy;
  cv::Mat out;
  cv::warpAffine(frame, out, transform, frame.size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
  return out;
}

cv::Mat frameImage(const FrameSet& set, int k) {
  std::vector<cv::Mat> planes;
  for (int c = 0; c < 3; ++c) planes.emplace_back(set.height(), set.width(), CV_8U, set.frame(k)[std::size_t(c)]);
  cv::Mat image;
  cv::merge(planes, image);
  return image;
}

// The largest distance, in pixels, by which `aligned` lies off `expected` in windows near the four
// corners of the part away from the border: a shift left over moves them all, a rotation left over
// moves them apart.
double largestResidual(const cv::Mat& aligned, const cv::Mat& expected) {
  const int side = std::min(aligned.cols, aligned.rows) / 4;
  const int margin = std::min(aligned.cols, aligned.rows) / 10;
  double largest = 0.0;
  for (const cv::Point corner : {cv::Point(margin, margin), cv::Point(aligned.cols - margin - side, margin),
                                 cv::Point(margin, aligned.rows - margin - side),
                                 cv::Point(aligned.cols - margin - side, aligned.rows - margin - side)}) {
    const cv::Rect window(corner, cv::Size(side, side));
    cv::Mat a, e;
    cv::cvtColor(aligned(window), a, cv::COLOR_BGR2GRAY);
    cv::cvtColor(expected(window), e, cv::COLOR_BGR2GRAY);
    a.convertTo(a, CV_32F);
    e.convertTo(e, CV_32F);
    const cv::Point2d offset = cv::phaseCorrelate(e, a);
    largest = std::max(largest, std::hypot(offset.x, offset.y));
  }
  return largest;
}

// The brightest frame two stops brighter still: most of it clipped, as on a bright sky.
std::vector<cv::Mat> withClippedBrightest(const std::string& set) {
  std::vector<cv::Mat> frames = zal_hdr_test::bracketCopy(set);
  cv::Mat linear;
  frames.back().convertTo(linear, CV_32F, 1.0 / 255.0);
  cv::pow(linear, 2.2, linear);
  cv::pow(cv::min(linear * 4.0, 1.0), 1.0 / 2.2, linear);
  linear.convertTo(frames.back(), CV_8U, 255.0);
  return frames;
}

// Frame k of `frames` is moved; after alignment every frame lies where its original lies moved as
// the middle frame, to which the others are aligned, was.
void expectRecovered(const std::vector<cv::Mat>& frames, int k, const Motion& motion) {
  const Zal::hdr::ExposureSeries series = Zal::hdr::measureExposures(frames, {});
  const int anchor = int(frames.size()) / 2;
  const int width = frames[0].cols, height = frames[0].rows;
  Zal::hdr::PlaneBlock memory(FrameSet::bytesFor(width, height, int(frames.size()) + Zal::hdr::kAlignmentSpares));
  FrameSet aligned(width, height, int(frames.size()), Zal::hdr::kAlignmentSpares, memory.data());
  for (int j = 0; j < int(frames.size()); ++j)
    aligned.load(j, j == k ? moved(frames[std::size_t(j)], motion) : frames[std::size_t(j)]);
  Zal::hdr::alignFrames(aligned, anchor, series.relative, {});
  for (int j = 0; j < int(frames.size()); ++j) {
    const cv::Mat expected = k == anchor ? moved(frames[std::size_t(j)], motion) : frames[std::size_t(j)];
    EXPECT_LT(largestResidual(frameImage(aligned, j), expected), 1.0) << "frame " << j;
  }
}

const Motion kMotions[] = {{"shift (+9, -5)", 9, -5, 0}, {"shift (-14, +7)", -14, 7, 0}, {"rotation 1.5 degrees", 0, 0, 1.5}};

TEST(AlignFrames, RecoversShiftsAndRotationsOfAnyFrameToWithinAPixel) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  for (const auto& set : tarnwick::testing::sweep(tarnwick::testing::kBracketSets)) {
    const std::vector<cv::Mat>& frames = zal_hdr_test::bracket(set);
    // Under a sanitizer only the first frame moves: the alignment runs the same loops whichever did.
    for (int k = 0; k < tarnwick::testing::sweepLength(int(frames.size()), 1); ++k)
      for (const Motion& motion : kMotions) {
        SCOPED_TRACE(std::string(set) + ", frame " + std::to_string(k) + ", " + motion.name);
        expectRecovered(frames, k, motion);
      }
  }
}

TEST(AlignFrames, RecoversAMostlyClippedBrightestFrame) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  for (const auto& set : tarnwick::testing::sweep(tarnwick::testing::kBracketSets)) {
    const std::vector<cv::Mat> frames = withClippedBrightest(set);
    for (const Motion& motion : kMotions) {
      SCOPED_TRACE(std::string(set) + ", " + motion.name);
      expectRecovered(frames, int(frames.size()) - 1, motion);
    }
  }
}

}  // namespace
