/*
 * Loads the built shared library at run time and checks which symbols it exposes: the public
 * functions, variable and class members must resolve, while the image blob's internal symbols must
 * not. A second test uses the same class, function and variable through the header.
 */
#include "support/library_loader.h"
#include "support/test_images.h"
#include "wendle.h"

#include <gtest/gtest.h>

namespace {

using tarnwick::testing::LoadedLibrary;
using tarnwick::testing::programPath;

TEST(WendleLibrary, ExportsItsEntryPointsAndHidesTheRest) {
  LoadedLibrary library(programPath("libwendle.so"));
  ASSERT_TRUE(library.loaded()) << library.error();
  // Looked up by mangled name: the third and fourth are CWendle's default constructor and copy
  // assignment.
  for (const char* name : {"fnWendle", "nWendle", "_ZN7CWendleC1Ev", "_ZN7CWendleaSERKS_", "wendleFindResource"})
    EXPECT_NE(library.symbol(name), nullptr) << name;
  for (const char* name : {"wendle_images_begin", "wendle_images_end", "_ZN6wendle14imageBlobBeginEv"})
    EXPECT_EQ(library.symbol(name), nullptr) << name;

  const auto fn = reinterpret_cast<int (*)()>(library.symbol("fnWendle"));
  ASSERT_NE(fn, nullptr);
  // Repeated calls show that the result does not change from one to the next.
  for (int call = 0; call < 3; ++call) EXPECT_EQ(fn(), 42);
  EXPECT_EQ(*static_cast<const int*>(library.symbol("nWendle")), 0);
}

TEST(WendleLibrary, ClassWithoutDataAssignsToItself) {
  CWendle a, b;
  EXPECT_EQ(&(a = b), &a);
  EXPECT_EQ(fnWendle(), 42);
  EXPECT_EQ(nWendle, 0);
}

}  // namespace
