/*
 * Checks that writing a whole file either succeeds completely or leaves the old state behind, with
 * a simulated full disk supplying the failures. The tests also cover files with several hard
 * links, where the data must go into the existing file, and the hidden names made beside a target.
 * Each test works in a scratch folder and compares contents, folder entries and link counts.
 */
#include "zal/io/file_output.h"

#include "scratch_files.h"
#include "support/write_seam.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

using namespace file_output_test;
using tarnwick::testing::FullDisk;

// However far the write gets, a full disk fails it, says so, and leaves the old file byte for byte
// with nothing else beside it.
TEST(WholeFile, AFullDiskFailsTheWriteAndLeavesTheOldFileAsItWas) {
  // Different lengths and fill letters make a mixture of old and new data show up in the
  // comparison. The limits below are set against the 100000 new bytes: 99999 falls one short,
  // while 200000 leaves only the flush to fail.
  const std::string old = pattern(60000, 'o'), fresh = pattern(100000, 'n');
  const struct {
    const char* name;
    std::size_t bytesLeft;
    bool syncFails;
    bool hardLinked;
  } cases[] = {
      {"no room at all", 0, false, false},
      {"full after a few bytes", 10, false, false},
      {"full half-way", 50000, false, false},
      {"one byte short", 99999, false, false},
      {"every byte written, the flush fails", 200000, true, false},
      {"hard-linked, full while the old data is kept aside", 100000 + 30000, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch folder;
    const std::string path = folder.file("parameterValues.xml");
    writeBytes(path, old);
    if (c.hardLinked) std::filesystem::create_hard_link(path, folder.file("linked.xml"));
    // Taken after the hard link is made, so the later comparison finds only what the write left
    // behind.
    const auto before = folder.entries();
    Zal::io::IoStatus status;
    {
      FullDisk disk(c.bytesLeft, c.syncFails);
      status = Zal::io::writeWholeFile(path, fresh);
      // Without this check a case could pass although the simulated failure never came into play.
      EXPECT_TRUE(disk.reached());
    }
    EXPECT_EQ(status.code, Zal::io::kWriteFailed);
    EXPECT_NE(status.message.find(path), std::string::npos) << status.message;
    EXPECT_NE(status.message.find(std::strerror(ENOSPC)), std::string::npos) << status.message;
    EXPECT_EQ(readBytes(path), old);
    EXPECT_EQ(folder.entries(), before);
    // Replacing the file by renaming another over it would drop this count to 1.
    if (c.hardLinked) EXPECT_EQ(statusOf(path).st_nlink, 2u);
  }
}

TEST(WholeFile, ReplacesTheFileOrWritesThroughItsHardLinks) {
  Scratch folder;
  const std::string path = folder.file("presets.xml"), link = folder.file("presets-link.xml");
  ASSERT_TRUE(Zal::io::writeWholeFile(path, "first").ok());
  // The mask keeps the permission bits together with setuid, setgid and sticky, and drops the file
  // type.
  EXPECT_EQ(statusOf(path).st_mode & 07777, 0644u);
  std::filesystem::create_hard_link(path, link);
  ASSERT_TRUE(Zal::io::writeWholeFile(path, pattern(5000, 's')).ok());
  // Reading through the other name shows that the write went into the shared file; a rename would
  // have left "first" here.
  EXPECT_EQ(readBytes(link), pattern(5000, 's'));
  EXPECT_EQ(statusOf(path).st_ino, statusOf(link).st_ino);
  EXPECT_EQ(folder.entries(), (std::vector<std::string>{"presets-link.xml", "presets.xml"}));
}

TEST(WholeFile, AHiddenNameBesideEndsLikeTheFileAndFitsTheFolder) {
  Scratch folder;
  // The second name has 252 characters, so only 3 more fit into the usual limit of 255 and a
  // longer addition has to shorten it.
  for (const std::string name : {std::string("pAnd2More.jpg"), std::string(248, 'x').append(".jpg")}) {
    const std::string hidden = Zal::io::hiddenNameBeside(folder.file(name));
    const std::filesystem::path path(hidden);
    EXPECT_EQ(path.parent_path(), std::filesystem::path(folder.file(name)).parent_path());
    EXPECT_EQ(path.filename().string().front(), '.');
    EXPECT_EQ(path.extension(), ".jpg");
    EXPECT_LE(path.filename().string().size(), 255u);
    EXPECT_FALSE(std::filesystem::exists(path));
    // Writing to the name proves that the file system accepts it, beyond the length check.
    ASSERT_TRUE(Zal::io::writeWholeFile(hidden, "result").ok()) << hidden;
    std::filesystem::remove(path);
  }
}

}  // namespace
