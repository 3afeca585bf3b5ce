// A save onto a file with several hard links writes the new data through into the file; when that
// write fails part-way, the old data must come back from its hidden copy. The failure is made by a
// link-time seam: the test binary is linked with --wrap=pwrite, so the library's positioned writes
// pass through __wrap_pwrite below, which fails them once a byte budget is spent.
#include "zal/io/image_encoder.h"

#include "io_fixtures.h"
#include "support/photographs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern "C" ssize_t __real_pwrite(int fd, const void* data, size_t count, off_t offset);

namespace {

// Writes pass through until `budget` bytes are written; then the write that crosses it is cut
// short at the budget and the following `failures` writes fail with ENOSPC.
struct WriteBudget {
  bool armed = false;
  std::size_t budget = 0;
  int failures = 0;
};
WriteBudget writeBudget;

}  // namespace

extern "C" ssize_t __wrap_pwrite(int fd, const void* data, size_t count, off_t offset) {
  WriteBudget& limit = writeBudget;
  if (!limit.armed) return __real_pwrite(fd, data, count, offset);
  if (limit.budget == 0) {
    if (limit.failures > 0 && --limit.failures == 0) limit.armed = false;
    errno = ENOSPC;
    return -1;
  }
  const ssize_t written = __real_pwrite(fd, data, std::min(count, limit.budget), offset);
  if (written > 0) limit.budget -= std::size_t(written);
  return written;
}

namespace {

using namespace zal_io_test;
using Zal::io::saveImageFile;

TEST(HardLinkedSave, AWriteFailingPartWayPutsTheOldDataBack) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  const cv::Mat larger = photo(0.3), smaller = photo(0.05);
  const struct {
    const char* name;
    const cv::Mat& picture;  // the new data, larger or smaller than the old
    int failures;            // 1: only the write-through fails; 2: putting back fails too
  } cases[] = {
      {"larger, put back", larger, 1},
      {"smaller, put back", smaller, 1},
      {"larger, putting back fails", larger, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    const std::string first = folder.file("photo.png"), second = folder.file("same-photo.png");
    ASSERT_EQ(saveImageFile(first, photo(0.1)).code, 0);
    const std::string old = readBytes(first);
    ::chmod(first.c_str(), 0640);
    std::filesystem::create_hard_link(first, second);
    const ino_t inode = statusOf(first).st_ino;

    // The hidden copy of the old data is written whole; the new data is cut off in its middle.
    const std::string encoded = folder.file("encoded.png");
    ASSERT_EQ(saveImageFile(encoded, c.picture).code, 0);
    const std::size_t newSize = std::size_t(std::filesystem::file_size(encoded));
    std::filesystem::remove(encoded);
    writeBudget = {true, old.size() + newSize / 2, c.failures};
    const Zal::io::IoStatus status = saveImageFile(second, c.picture);
    const bool seamUsed = !writeBudget.armed;
    writeBudget = {};
    ASSERT_TRUE(seamUsed) << "the write-through did not reach the failing write";

    EXPECT_EQ(status.code, Zal::io::kWriteFailed) << status.message;
    EXPECT_NE(status.message.find(second), std::string::npos) << status.message;
    EXPECT_NE(status.message.find(std::strerror(ENOSPC)), std::string::npos) << status.message;
    EXPECT_EQ(statusOf(first).st_ino, inode);
    EXPECT_EQ(statusOf(second).st_ino, inode);
    EXPECT_EQ(statusOf(first).st_nlink, 2u);
    EXPECT_EQ(statusOf(first).st_mode & 07777, 0640u);
    const std::vector<std::string> entries = folder.entries();
    if (c.failures == 1) {
      EXPECT_EQ(readBytes(first), old);
      EXPECT_EQ(entries, (std::vector<std::string>{"photo.png", "same-photo.png"}));
    } else {
      // The old data stays in the hidden copy, which the message names, until the next save into
      // the folder puts it back.
      ASSERT_EQ(entries.size(), 3u);
      const std::string kept = folder.file(entries.front());
      EXPECT_EQ(entries.front().front(), '.');
      EXPECT_NE(status.message.find(kept), std::string::npos) << status.message;
      EXPECT_EQ(readBytes(kept).substr(0, old.size()), old);
      std::filesystem::last_write_time(kept, std::filesystem::file_time_type::clock::now() - std::chrono::hours(48));
      ASSERT_EQ(saveImageFile(folder.file("later.png"), smaller).code, 0);
      EXPECT_EQ(readBytes(first), old);
      EXPECT_EQ(statusOf(first).st_ino, inode);
      EXPECT_EQ(folder.entries(), (std::vector<std::string>{"later.png", "photo.png", "same-photo.png"}));
    }
  }
}

}  // namespace
