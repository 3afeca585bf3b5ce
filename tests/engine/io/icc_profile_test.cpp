/*
 * Checks the ICC profiles lying in the program folder with Little CMS, against a table holding one
 * row per colour space. The first test opens each profile and compares its colorants, red curve
 * and description with the row; the second checks which file name a colour space number leads to,
 * in and out of range.
 */
#include "zal/io/color_space.h"

#include "support/test_images.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>
#include <string>

namespace {

using tarnwick::testing::programPath;

// Colorants adapted to D50 (Bradford), as the colour spaces' published tables give them.
struct Expected {
  int colorSpace;
  double red[3], green[3], blue[3];
  double halfSignal;  // linear light of a 50 % signal
  const char* description;
};

// The half signals tell the curves apart: a pure power of 1.8 gives 0.5^1.8 = 0.2872 and one of
// 2.2 gives 0.2176, while sRGB's piecewise curve gives ((0.5 + 0.055) / 1.055)^2.4 = 0.2140.
const Expected kProfiles[] = {
    {Zal::io::kSRGB, {0.4361, 0.2225, 0.0139}, {0.3851, 0.7169, 0.0971}, {0.1431, 0.0606, 0.7141}, 0.2140,
     "sRGB IEC61966-2.1"},
    {Zal::io::kAdobeRGB, {0.6097, 0.3111, 0.0195}, {0.2053, 0.6257, 0.0609}, {0.1492, 0.0632, 0.7446}, 0.2176,
     "Adobe RGB (1998)"},
    {Zal::io::kProPhoto, {0.7977, 0.2880, 0.0000}, {0.1352, 0.7119, 0.0000}, {0.0313, 0.0001, 0.8249}, 0.2872,
     "ProPhoto RGB"},
};

// The ASSERT leaves only this helper when the tag is missing, so the calling test goes on to its
// next colorant. `what` names the profile in the message.
void expectXyz(cmsHPROFILE profile, cmsTagSignature tag, const double (&expected)[3], const char* what) {
  const auto* xyz = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, tag));
  ASSERT_NE(xyz, nullptr) << what;
  EXPECT_NEAR(xyz->X, expected[0], 0.0015) << what;
  EXPECT_NEAR(xyz->Y, expected[1], 0.0015) << what;
  EXPECT_NEAR(xyz->Z, expected[2], 0.0015) << what;
}

TEST(IccProfiles, TheBuildWritesTheThreeColourSpacesIntoTheProgramFolder) {
  for (const Expected& e : kProfiles) {
    const std::string path = programPath(Zal::io::profileFileName(e.colorSpace));
    cmsHPROFILE profile = cmsOpenProfileFromFile(path.c_str(), "r");
    ASSERT_NE(profile, nullptr) << path;
    EXPECT_EQ(cmsGetColorSpace(profile), cmsSigRgbData) << path;
    EXPECT_EQ(cmsGetDeviceClass(profile), cmsSigDisplayClass) << path;
    expectXyz(profile, cmsSigRedColorantTag, e.red, path.c_str());
    expectXyz(profile, cmsSigGreenColorantTag, e.green, path.c_str());
    expectXyz(profile, cmsSigBlueColorantTag, e.blue, path.c_str());
    const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(profile, cmsSigRedTRCTag));
    ASSERT_NE(curve, nullptr) << path;
    EXPECT_NEAR(cmsEvalToneCurveFloat(curve, 0.5f), e.halfSignal, 0.001) << path;
    // Zeroed, so that a profile without a description compares as an empty text.
    char text[64] = {};
    cmsGetProfileInfoASCII(profile, cmsInfoDescription, "en", "US", text, sizeof text);
    EXPECT_STREQ(text, e.description);
    cmsCloseProfile(profile);
  }
}

TEST(IccProfiles, ColourSpaceValuesOutsideTheListMeanSrgb) {
  EXPECT_STREQ(Zal::io::profileFileName(-1), "sRGB.icc");
  EXPECT_STREQ(Zal::io::profileFileName(3), "sRGB.icc");
  EXPECT_STREQ(Zal::io::profileFileName(1), "AdobeRGB.icc");
  EXPECT_STREQ(Zal::io::profileFileName(2), "Prophoto.icc");
}

}  // namespace
