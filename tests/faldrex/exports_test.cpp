#include "support/library_loader.h"
#include "support/test_images.h"

#include <gtest/gtest.h>

namespace {

using tarnwick::testing::LoadedLibrary;
using tarnwick::testing::programPath;

TEST(FaldrexLibrary, ExportsTheTableBuilderByItsPlainName) {
  LoadedLibrary library(programPath("libfaldrex.so"));
  ASSERT_TRUE(library.loaded()) << library.error();
  for (const char* name : {"ptDrawCurve"}) EXPECT_NE(library.symbol(name), nullptr) << name;
  // Internal code stays hidden.
  EXPECT_EQ(library.symbol("_ZN7faldrex15buildCurveTableERKSt6vectorINS_14ToneCurvePointESaIS1_EE"), nullptr);
}

}  // namespace
