/*
 * Loads the shared library at run time and looks up its entry points by unmangled name, so a
 * function exported with C++ name mangling fails here.
 */
#include "support/library_loader.h"
#include "support/test_images.h"

#include <gtest/gtest.h>

namespace {

using tarnwick::testing::LoadedLibrary;
using tarnwick::testing::programPath;

TEST(TrevascLibrary, ExportsEveryEntryPointByItsPlainName) {
  LoadedLibrary library(programPath("libtrevasc.so"));
  ASSERT_TRUE(library.loaded()) << library.error();
  for (const char* name : {"AlignLDR", "MergeLDR", "LinearTMO", "LogTMO", "LDRTMO"})
    EXPECT_NE(library.symbol(name), nullptr) << name;
}

}  // namespace
