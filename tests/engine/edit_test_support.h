#pragma once
// The edit pipeline under test: installed instances fed with a photograph, the pictures they make,
// and the measures the adjustment tests compare.
#include "engine_test_support.h"

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

namespace zal_testing {

// The middle exposure of a bracket set at about 0.3 million pixels (loaded once).
const cv::Mat& photo();

// Puts `image` into an entity of an installed instance, as a run would.
void putImage(const InstalledInstance& base, const char* entity, const cv::Mat& image);
// A copy of image 0 of an entity; empty when it has none.
cv::Mat imageOf(const InstalledInstance& base, const char* entity);
// Calls setEnabled(false), `change`, setEnabled(true) on an object, as the workers do.
template <class T, class Fn>
void setValues(const InstalledInstance& base, const char* name, Fn change) {
  T* object = findObject<T>(base, name);
  ASSERT_NE(object, nullptr) << name;
  object->setEnabled(false);
  change(*object);
  object->setEnabled(true);
}

// Measures of a blue-green-red picture.
double meanLuma(const cv::Mat& image);
double lumaDeviation(const cv::Mat& image);
double meanChroma(const cv::Mat& image);               // mean of max - min channel
double channelRatio(const cv::Mat& image, int a, int b);  // mean of channel a / mean of channel b
double greenShare(const cv::Mat& image);               // mean green / mean of red and blue
double edgeEnergy(const cv::Mat& image);               // mean absolute Laplacian of the luma
double cornerCentreRatio(const cv::Mat& image);        // luma of the four corner patches / the centre patch
double darkLuma(const cv::Mat& image);                 // mean luma of the darker half of the pixels
// The scale about the centre (among `candidates`) that best maps channel c of `before` onto `after`.
double channelScale(const cv::Mat& before, const cv::Mat& after, int c, const std::vector<double>& candidates);

}  // namespace zal_testing
