/*
 * Checks an allocate and release pair by calling it directly and by looking up both unmangled
 * names in the built shared library.
 */
#include "hobrin/hobrin.h"

#include "support/library_loader.h"
#include "support/test_images.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

namespace {

using tarnwick::testing::LoadedLibrary;
using tarnwick::testing::programPath;

TEST(Hobrin, GivesAlignedWritableBlocksOfSmallAndHugePageSizes) {
  for (std::size_t size : {std::size_t(0), std::size_t(1), std::size_t(4096), std::size_t(4) << 20,
                           (std::size_t(5) << 20) + 3}) {
    auto* block = static_cast<std::uint8_t*>(allocateBytes(size, 0, 0, 0));
    ASSERT_NE(block, nullptr) << size;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 64, 0u) << size;
    // Touches every byte asked for. Size 0 writes nothing, and the guard below keeps `size - 1`
    // from wrapping.
    std::memset(block, 0xA5, size);
    if (size > 0) EXPECT_EQ(block[size - 1], 0xA5);
    deallocateBytes(block);
  }
}

TEST(Hobrin, RefusesASizeThatCannotBeRoundedAndIgnoresNull) {
  // Rounding this size up would wrap round to a small number, so null is expected instead of a
  // block that is too short.
  EXPECT_EQ(allocateBytes(std::numeric_limits<std::size_t>::max(), 0, 0, 0), nullptr);
  deallocateBytes(nullptr);
}

TEST(Hobrin, ExportsBothOperationsByTheirPlainNames) {
  LoadedLibrary library(programPath("libhobrin.so"));
  ASSERT_TRUE(library.loaded()) << library.error();
  EXPECT_NE(library.symbol("allocateBytes"), nullptr);
  EXPECT_NE(library.symbol("deallocateBytes"), nullptr);
}

}  // namespace
