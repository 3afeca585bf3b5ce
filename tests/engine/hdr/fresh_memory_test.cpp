#include "fresh_memory.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <numeric>
#include <vector>

namespace {

// An anonymous mapping, unmapped at the end of the test.
struct Mapping {
  explicit Mapping(std::size_t bytes) : size(bytes) {
    data = static_cast<std::uint8_t*>(mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  }
  ~Mapping() { munmap(data, size); }
  std::uint8_t* data;
  std::size_t size;
};

std::size_t residentPages(const std::uint8_t* begin, std::size_t bytes) {
  const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> flags((bytes + page - 1) / page);
  if (mincore(const_cast<std::uint8_t*>(begin), bytes, flags.data()) != 0) return 0;
  return std::accumulate(flags.begin(), flags.end(), std::size_t(0),
                         [](std::size_t n, unsigned char f) { return n + (f & 1); });
}

}  // namespace

// A large buffer at an odd address is faulted in from its first byte to its last; what was
// written already (a caller's reused memory) stays as it was.
TEST(FreshMemory, LargeBuffersAreFaultedInWholeWithTheirContentsKept) {
  const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
  const std::size_t bytes = (std::size_t(9) << 20) + 333;
  Mapping mapping(bytes + page);
  ASSERT_NE(mapping.data, MAP_FAILED);
  std::uint8_t* buffer = mapping.data + 77;
  buffer[bytes / 2] = 22;

  Zal::prepareFreshMemory(buffer, bytes);

  const Mapping probe(page);
  if (madvise(probe.data, page, MADV_POPULATE_WRITE) != 0) GTEST_SKIP() << "this kernel cannot fault memory in ahead";
  const std::size_t spanned = (77 + bytes + page - 1) / page;
  EXPECT_EQ(residentPages(mapping.data, spanned * page), spanned);
  EXPECT_EQ(buffer[bytes / 2], 22);
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(buffer[bytes - 1], 0);
}
