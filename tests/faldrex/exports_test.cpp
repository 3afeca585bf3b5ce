#include "support/library_loader.h"
#include "support/test_images.h"

#include <gtest/gtest.h>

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

}  // namespace
