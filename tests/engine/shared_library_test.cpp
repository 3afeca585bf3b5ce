// The shared library as the program links it: entry points by their plain names.
#include "support/library_loader.h"
#include "support/test_images.h"

#include "zal/zal.h"

#include <gtest/gtest.h>

namespace {

using tarnwick::testing::LoadedLibrary;
using tarnwick::testing::programPath;

TEST(ZalLibrary, MakesAndFreesInstancesThroughItsEntryPoints) {
  LoadedLibrary library(programPath("libzal.so"));
  ASSERT_TRUE(library.loaded()) << library.error();
  // The header supplies only the function's type here; decltype does not evaluate its operand. The
  // calls go through the addresses looked up by name, so a missing or renamed export shows up as a
  // null pointer below.
  auto create = reinterpret_cast<decltype(&Zal_CreateBase)>(library.symbol("Zal_CreateBase"));
  auto release = reinterpret_cast<decltype(&Zal_ReleaseBase)>(library.symbol("Zal_ReleaseBase"));
  ASSERT_TRUE(create && release);
  Zal::CBase* base = create(QString::fromStdString(programPath("client.cfg")), {}, "Zal.dmp");
  ASSERT_NE(base, nullptr);
  base->getLog()->enableDefaultOutput(false);
  EXPECT_EQ(base->getObjectManager()->loadProject(base->getConfigValue("Project", "PipelineFile", {}).toString(), 0), 1);
  EXPECT_NE(base->getObjectManager()->getObject("SourceImageEntity", 0), nullptr);
  release(base);
  // Releasing null must be accepted too; a crash here would fail the test.
  release(nullptr);
}

}  // namespace
