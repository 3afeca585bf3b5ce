/*
 * Feeds pictures into the image entities of an installed engine instance, copies its results out
 * and reduces pictures to single numbers that tests can compare. The brightness, edge and vignette
 * measures start from one shared float grey conversion, while the colour measures work on the
 * blue, green and red channels directly.
 */
#include "edit_test_support.h"

#include "image_entity.h"
#include "support/photographs.h"
#include "support/test_images.h"

#include <opencv2/core/core_c.h>
#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <algorithm>

namespace zal_testing {

namespace {

cv::Mat luma(const cv::Mat& image) {
  cv::Mat grey;
  cv::cvtColor(image, grey, cv::COLOR_BGR2GRAY);
  grey.convertTo(grey, CV_32F);
  return grey;
}

double patchMean(const cv::Mat& grey, int x, int y, int size) { return cv::mean(grey(cv::Rect(x, y, size, size)))[0]; }

}  // namespace

// The picture is loaded on the first call and shared afterwards, so clone it before drawing on it;
// copying the cv::Mat alone still shares the pixels.
const cv::Mat& photo() {
  tarnwick::testing::expectPhotographsAsked();  // also when the picture comes from the cache
  static const cv::Mat picture = tarnwick::testing::loadBracketSet("OldHouse", 0.3)[1];
  return picture;
}

// A failed assertion only returns from this function, so the calling test carries on unless it
// checks for fatal failures.
void putImage(const InstalledInstance& base, const char* entity, const cv::Mat& image) {
  auto* target = dynamic_cast<Zal::detail::ImageEntity*>(findObject<Zal::CImageEntity>(base, entity));
  ASSERT_NE(target, nullptr) << entity;
  target->replaceImages(imageSet({image}));
}

cv::Mat imageOf(const InstalledInstance& base, const char* entity) {
  auto* source = findObject<Zal::CImageEntity>(base, entity);
  IplImage* image = source ? source->getImage(0) : nullptr;
  // The deep copy keeps the result valid after the entity replaces or frees its image.
  return image ? cv::cvarrToMat(image, true) : cv::Mat();
}

double meanLuma(const cv::Mat& image) { return cv::mean(luma(image))[0]; }

double lumaDeviation(const cv::Mat& image) {
  cv::Scalar mean, deviation;
  cv::meanStdDev(luma(image), mean, deviation);
  return deviation[0];
}

double meanChroma(const cv::Mat& image) {
  std::vector<cv::Mat> c;
  cv::split(image, c);
  cv::Mat high = cv::max(cv::max(c[0], c[1]), c[2]), low = cv::min(cv::min(c[0], c[1]), c[2]);
  return cv::mean(high - low)[0];
}

double channelRatio(const cv::Mat& image, int a, int b) {
  const cv::Scalar m = cv::mean(image);
  return m[a] / m[b];
}

double greenShare(const cv::Mat& image) {
  const cv::Scalar m = cv::mean(image);
  return 2.0 * m[1] / (m[0] + m[2]);
}

double edgeEnergy(const cv::Mat& image) {
  cv::Mat laplacian;
  // The float output keeps negative responses, and taking absolute values stops the two sides of
  // an edge from cancelling out.
  cv::Laplacian(luma(image), laplacian, CV_32F);
  return cv::mean(cv::abs(laplacian))[0];
}

double cornerCentreRatio(const cv::Mat& image) {
  const cv::Mat grey = luma(image);
  // For 640 x 480 the patches are 60 pixels square and the centre one starts at (290, 210). The
  // shorter side must be at least 8 pixels, or the patches are empty.
  const int s = std::min(grey.cols, grey.rows) / 8;
  const double corners = patchMean(grey, 0, 0, s) + patchMean(grey, grey.cols - s, 0, s) + patchMean(grey, 0, grey.rows - s, s) +
                         patchMean(grey, grey.cols - s, grey.rows - s, s);
  return corners / 4.0 / patchMean(grey, (grey.cols - s) / 2, (grey.rows - s) / 2, s);
}

double darkLuma(const cv::Mat& image) {
  cv::Mat grey = luma(image).reshape(1, 1).clone();
  // The pixels were laid out as a single row, so this row-wise sort orders the whole picture. With
  // an odd count the middle pixel is left out: of 5 pixels the first 2 are averaged.
  cv::sort(grey, grey, cv::SORT_ASCENDING);
  return cv::mean(grey.colRange(0, grey.cols / 2))[0];
}

double channelScale(const cv::Mat& before, const cv::Mat& after, int c, const std::vector<double>& candidates) {
  cv::Mat in, out;
  cv::extractChannel(before, in, c);
  cv::extractChannel(after, out, c);
  const cv::Point2f centre(in.cols / 2.0f, in.rows / 2.0f);
  // On a tie the earlier candidate wins, and an empty list gives 0.
  double best = 0.0, bestError = 1e300;
  for (double scale : candidates) {
    // out(p) = in(centre + scale * (p - centre))
    const cv::Mat m = (cv::Mat_<double>(2, 3) << scale, 0, centre.x * (1 - scale), 0, scale, centre.y * (1 - scale));
    cv::Mat warped;
    // The inverse-map flag makes m lead from output to input. With scale 1.01 and centre 300,
    // output x 400 reads input x 401, so scales above 1 shrink the content and fill the rim from
    // the replicated border.
    cv::warpAffine(in, warped, m, in.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_REPLICATE);
    const double error = cv::norm(warped, out, cv::NORM_L1);
    if (error < bestError) {
      bestError = error;
      best = scale;
    }
  }
  return best;
}

}  // namespace zal_testing
