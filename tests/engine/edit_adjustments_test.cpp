// Every adjustment of the post-processing project on a photograph: its neutral value leaves the
// picture exactly as it is, and values on either side move what it controls the right way.
#include "edit_test_support.h"
#include "support/photographs.h"

#include <gtest/gtest.h>

#include <functional>

namespace zal_testing {
namespace {

using namespace Zal;

using Setter = std::function<void(const InstalledInstance&, int)>;
using Measure = double (*)(const cv::Mat&);

// One slider described as data: how to store its value, three values to try, and a measure that
// turns the rendered picture into one number that can be compared.
struct AdjustmentCase {
  const char* name;
  Setter set;
  int neutral;
  int below;  // a value under the neutral one
  int above;  // a value over it
  Measure measure;
  int direction;          // +1: `above` raises the measure and `below` lowers it; -1 the reverse
  bool belowIsNeutral;    // `below` lies outside the slider's range and counts as its neutral end
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// AdjustmentCase. Failures then show the name instead of raw bytes.
void PrintTo(const AdjustmentCase& c, std::ostream* os) { *os << c.name; }

// Makes a Setter from any one-int member function. The lambda keeps the `object` pointer and not a
// copy of the text, so pass a string literal.
template <class T, void (T::*Method)(int)>
Setter call(const char* object) {
  return [object](const InstalledInstance& base, int value) { setValues<T>(base, object, [&](T& o) { (o.*Method)(value); }); };
}

// OpenCV images are ordered blue, green, red, so index 2 is red and 0 is blue.
double redOverBlue(const cv::Mat& image) { return channelRatio(image, 2, 0); }

// Candidates lie around 1.0, three on either side, so growth and shrinking can both be told from
// no change.
const std::vector<double> kScales{0.994, 0.996, 0.998, 1.0, 1.002, 1.004, 1.006};
double redScale(const cv::Mat& image) { return channelScale(photo(), image, 2, kScales); }
double blueScale(const cv::Mat& image) { return channelScale(photo(), image, 0, kScales); }

// Needs a lambda of its own because the amount is tried together with a fixed radius.
Setter smoothing() {
  return [](const InstalledInstance& base, int amount) {
    setValues<CAlgorithmSmoothAndSharp>(base, "Algorithm_SmoonthSharp#0", [&](CAlgorithmSmoothAndSharp& o) {
      o.setRadiusValue(200.0);
      o.setAmountValue(amount);
    });
  };
}

// Neutral is not always zero: temperature rests at 4500 and tint at 550. Rows that share an
// object, such as shadows and highlights, set one of its values and leave the other as loaded.
const AdjustmentCase kCases[] = {
    {"brightness", call<CAlgorithmGlobalBrightness, &CAlgorithmGlobalBrightness::setValue>("AlgorithmGlobal_Brightness#0"), 0, -80, 80, meanLuma, 1, false},
    {"contrast", call<CAlgorithmGlobalContrast, &CAlgorithmGlobalContrast::setValue>("AlgorithmGlobal_Contrast#0"), 0, -60, 60, lumaDeviation, 1, false},
    {"saturation", call<CAlgorithmGlobalSaturation, &CAlgorithmGlobalSaturation::setValue>("AlgorithmGlobal_Saturation#0"), 0, -60, 60, meanChroma, 1, false},
    {"exposure", call<CAlgorithmExposure, &CAlgorithmExposure::setExposureValue>("AlgorithmGlobal_Exposure#0"), 0, -40, 40, meanLuma, 1, false},
    {"shadows", call<CAlgorithmLightDark, &CAlgorithmLightDark::setDarkValue>("AlgorithmGlobal_LightDark#0"), 0, -60, 60, darkLuma, 1, false},
    {"highlights", call<CAlgorithmLightDark, &CAlgorithmLightDark::setLightValue>("AlgorithmGlobal_LightDark#0"), 0, -60, 60, meanLuma, 1, false},
    {"white point", call<CAlgorithmWhiteBlackPoint, &CAlgorithmWhiteBlackPoint::setWhiteValue>("AlgorithmGlobal_WhiteBlackPoint#0"), 0, -20, 60, meanLuma, 1, true},
    {"black point", call<CAlgorithmWhiteBlackPoint, &CAlgorithmWhiteBlackPoint::setBlackValue>("AlgorithmGlobal_WhiteBlackPoint#0"), 0, -20, 40, meanLuma, -1, true},
    {"temperature", call<CAlgorithmColor, &CAlgorithmColor::setTempValue>("AlgorithmColor#0"), 4500, 2500, 6500, redOverBlue, 1, false},
    {"tint", call<CAlgorithmColor, &CAlgorithmColor::setTintValue>("AlgorithmColor#0"), 550, 300, 800, greenShare, 1, false},
    {"smoothing and sharpening", smoothing(), 0, -60, 60, edgeEnergy, 1, false},
    {"aberration red", call<CAlgorithmAberration, &CAlgorithmAberration::setRedValue>("Algorithm_Aberration#0"), 0, -100, 100, redScale, 1, false},
    {"aberration blue", call<CAlgorithmAberration, &CAlgorithmAberration::setBlueValue>("Algorithm_Aberration#0"), 0, -100, 100, blueScale, 1, false},
    {"lens vignette", call<CAlgorithmLensCorrection, &CAlgorithmLensCorrection::setAmountValue>("Algorithm_LensCorrection#0"), 0, -60, 60, cornerCentreRatio, 1, false},
    {"noise reduction", call<CAlgorithmNoise, &CAlgorithmNoise::setValue>("Algorithm_Noise#0"), 0, -30, 80, edgeEnergy, -1, true},
};

class EditAdjustments : public ::testing::TestWithParam<AdjustmentCase> {
 protected:
  void SetUp() override {
    TARNWICK_NEEDS_PHOTOGRAPHS();
    putImage(post_, "LDRCacheImageEntity", photo());
  }
  // Runs the whole project, as a noise command does.
  cv::Mat render() {
    // EXPECT is needed here, since the ASSERT macros return without a value and do not compile in
    // a function that returns one.
    EXPECT_EQ(findObject<CBaseObject>(post_, "Algorithm_Noise#0")->execute(true), 0);
    return imageOf(post_, "OutputImageEntity");
  }
  // The value stays set afterwards, so a following render() shows the same setting.
  double measured(int value) {
    GetParam().set(post_, value);
    return GetParam().measure(render());
  }
  // Sizes are compared first, because cv::norm throws on matrices of different size.
  static bool identical(const cv::Mat& a, const cv::Mat& b) { return a.size() == b.size() && cv::norm(a, b, cv::NORM_INF) == 0; }

  // GoogleTest builds a new fixture for each case, so no slider value carries over to the next.
  InstalledInstance post_ = installedInstance("postprocess.cfg");
};

TEST_P(EditAdjustments, NeutralValueLeavesThePhotoExactlyAndEitherSideMovesItsMeasure) {
  const AdjustmentCase& c = GetParam();
  c.set(post_, c.neutral);
  const cv::Mat neutral = render();
  EXPECT_TRUE(identical(neutral, photo())) << c.name;
  const double reference = c.measure(neutral);
  const double above = measured(c.above);
  // Multiplying by the direction lets one comparison serve both kinds: a measure that falls from
  // 100 to 90 with direction -1 gives 10, which passes.
  EXPECT_GT(c.direction * (above - reference), 0) << c.name << ": " << reference << " -> " << above;
  const double below = measured(c.below);
  // Renders once more with `below` still stored by measured().
  if (c.belowIsNeutral) EXPECT_TRUE(identical(render(), photo())) << c.name << " below its range";
  else EXPECT_LT(c.direction * (below - reference), 0) << c.name << ": " << reference << " -> " << below;
}

// GoogleTest allows letters, digits and underscores in these names, so "white point" becomes
// "white_point".
INSTANTIATE_TEST_SUITE_P(EverySlider, EditAdjustments, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name = info.param.name;
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
});

}  // namespace
}  // namespace zal_testing
