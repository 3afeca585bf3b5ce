/*
 * Loads the built shared library at run time and looks its functions up by name, as a host program
 * would. One test goes through the list of plain names and makes sure an internal C++ function
 * cannot be found; the other calls two effect functions through the pointers it looked up, with a
 * loader callback supplying the texture.
 */
#include "faldrex/effects.h"
#include "support/library_loader.h"
#include "support/test_images.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tarnwick::testing::LoadedLibrary;
using tarnwick::testing::programPath;

TEST(FaldrexLibrary, ExportsEveryEntryPointByItsPlainName) {
  LoadedLibrary library(programPath("libfaldrex.so"));
  ASSERT_TRUE(library.loaded()) << library.error();
  for (const char* name :
       {"ptDrawCurve", "ptNewColorMap", "ptNewColorMapWithHistography", "ptCloneColorMap", "ptDeleteColorMap",
        "ptDeleteHistography", "ptDeleteTransform", "ptApplyCurveSP", "ptBrightnessSP", "ptExposureSP",
        "ptLightDarkSP", "ptContrastSP", "ptWhiteBlackPoint", "ptRealExposure", "ptWhiteBalanceSP",
        "ptAdjustColorGlobalSP", "ptAdjustColor", "ptBlend", "ptTechnicolor", "ptLensCorrection", "ptAberration",
        "ptFillLightSP", "ptNewTransform", "ptTransformShift", "ptTransformRotate", "ptTransformScale",
        "ptTempToBalance", "ptBalanceToTemp", "ptColorToTemp", "ptPickTemp", "ptCreateHistography",
        "ptDrawHistography", "ptGetTemp", "ptApplyMap", "ptSmoothFilterSP", "ptRotateClone"}) EXPECT_NE(library.symbol(name), nullptr) << name;
  // The alias deletes are the same routine.
  EXPECT_EQ(library.symbol("ptDeleteHistography"), library.symbol("ptDeleteColorMap"));
  EXPECT_EQ(library.symbol("ptDeleteTransform"), library.symbol("ptDeleteColorMap"));
  // Internal code stays hidden.
  EXPECT_EQ(library.symbol("_ZN7faldrex15buildCurveTableERKSt6vectorINS_14ToneCurvePointESaIS1_EE"), nullptr);
}

// A host that binds the effect entry points by name and hands images over through its loader.
TEST(FaldrexLibrary, ExportsTheEffectEntryPoints) {
  LoadedLibrary library(programPath("libfaldrex.so"));
  ASSERT_TRUE(library.loaded()) << library.error();
  // Taking the pointer type from the header's declaration keeps the call in step with the
  // signature there; the function itself is not referenced at link time.
  const auto runFx = reinterpret_cast<decltype(&fx)>(library.symbol("fx"));
  const auto applyEffect = reinterpret_cast<decltype(&AppplyEffect)>(library.symbol("AppplyEffect"));
  ASSERT_NE(runFx, nullptr);
  ASSERT_NE(applyEffect, nullptr);
  EXPECT_NE(library.symbol("AppplyTexture2"), nullptr);
  // With no images to work on, the call has to come back with 0.
  EXPECT_EQ(applyEffect(nullptr, nullptr, nullptr, 0, 1, 1, nullptr), 0);

  IplImage* src = cvCreateImage(cvSize(32, 24), IPL_DEPTH_8U, 3);
  IplImage* dst = cvCreateImage(cvSize(32, 24), IPL_DEPTH_8U, 3);
  cvSet(src, cvScalar(40, 120, 200));
  // Starting from black means that a nonzero sample at the end was written by the effect.
  cvSetZero(dst);
  int calls = 0;
  const EffectImageLoader loader = [](int kind, const char* name, void* user) -> IplImage* {
    // The lambda captures nothing, so the counter reaches it through the user pointer passed as
    // the last argument of runFx.
    ++*static_cast<int*>(user);
    IplImage* texture = cvCreateImage(cvSize(8, 8), IPL_DEPTH_8U, 3);
    // The first channel is 255 just for the expected kind and file name; any other request gets 0
    // there.
    cvSet(texture, cvScalar(kind == 0 && std::string(name) == "Texturize2_1.jpg" ? 255 : 0, 60, 30));
    return texture;
  };
  runFx(src, dst, 42, nullptr, nullptr, loader, nullptr, &calls);
  EXPECT_EQ(calls, 1);
  // Row comes before column here: 12, 16 is the centre of the 32 by 24 picture.
  EXPECT_NE(cvGet2D(dst, 12, 16).val[0], 0.0);
  cvReleaseImage(&src);
  cvReleaseImage(&dst);
}

}  // namespace
