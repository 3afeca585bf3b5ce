// A save into a file with several hard links writes the new data into the file itself. These
// tests kill the saving process half-way through that write (in a child process) and check that
// the file comes back whole at the next start or the next save into its folder; and that the
// clean-up before a save touches nothing the program did not make.
#include "zal/io/file_output.h"

#include "killed_save.h"
#include "marked_names.h"
#include "scratch_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace {

using namespace file_output_test;

// The folder's names without the killed save's temporary, which is removed once a day old.
std::vector<std::string> namesBesideTemporaries(const Scratch& folder) {
  std::vector<std::string> names;
  for (const std::string& name : folder.entries())
    if (!Zal::io::detail::isMarkedName(name, Zal::io::detail::kTemporaryMark)) names.push_back(name);
  return names;
}

TEST(InterruptedSave, TheNextStartPutsTheOldDataBack) {
  Scratch folder, records;
  const std::string record = records.file("saves");
  const KilledSave save = killSaveHalfWay(folder, record);
  EXPECT_EQ(namesBesideTemporaries(folder).size(), 3u);  // the file's two names and the kept copy

  Zal::io::setInterruptedSaveRecord(record);
  Zal::io::restoreInterruptedSaves();
  Zal::io::setInterruptedSaveRecord({});
  expectWholeAndOld(save);
  EXPECT_EQ(namesBesideTemporaries(folder), (std::vector<std::string>{"photo.tif", "same-photo.tif"}));
  EXPECT_TRUE(std::filesystem::is_empty(record));
}

TEST(InterruptedSave, TheNextSaveIntoTheFolderPutsTheOldDataBack) {
  Scratch folder, records;
  const KilledSave save = killSaveHalfWay(folder, {});
  ASSERT_TRUE(Zal::io::writeWholeFile(folder.file("notes.txt"), "later").ok());
  expectWholeAndOld(save);
  EXPECT_EQ(namesBesideTemporaries(folder), (std::vector<std::string>{"notes.txt", "photo.tif", "same-photo.tif"}));
  // Saving the file itself again works as ever.
  ASSERT_TRUE(Zal::io::writeWholeFile(save.path, save.fresh).ok());
  EXPECT_EQ(readBytes(save.other), save.fresh);
}

// The clean-up before a save removes or restores only what the program made, as its name's check
// code shows, and restores old data only into the very file it was taken from.
TEST(InterruptedSave, TheCleanUpLeavesEverythingElseAlone) {
  Scratch folder;
  const auto kept = [&](const std::string& served) {
    std::string path;
    ::close(Zal::io::detail::createMarkedFile(folder.file(served), Zal::io::detail::kKeptCopyMark, "", path));
    return path;
  };
  // A copy that is not whole (the disk damaged it): neither put back nor removed.
  const std::string damaged = kept("damaged.tif");
  writeBytes(damaged, "the first bytes of a copy");
  writeBytes(folder.file("damaged.tif"), "untouched");
  // The user's own files in the same style.
  writeBytes(folder.file(".notes.txt.zaltmp.abc123"), "mine");
  writeBytes(folder.file(".notes.txt.zalold.abc123"), "mine too");
  const std::filesystem::path lookAlike = std::filesystem::path(kept("copied.tif"));
  const std::string renamed = folder.file("." + lookAlike.filename().string().substr(2));
  std::filesystem::rename(lookAlike, renamed);
  writeBytes(renamed, "mine as well");

  ASSERT_TRUE(Zal::io::writeWholeFile(folder.file("other.txt"), "saved").ok());
  EXPECT_EQ(readBytes(damaged), "the first bytes of a copy");
  EXPECT_EQ(readBytes(folder.file("damaged.tif")), "untouched");
  EXPECT_EQ(readBytes(folder.file(".notes.txt.zaltmp.abc123")), "mine");
  EXPECT_EQ(readBytes(folder.file(".notes.txt.zalold.abc123")), "mine too");
  EXPECT_EQ(readBytes(renamed), "mine as well");
}

// A copy whose file was replaced by another since (the user put one back from elsewhere under the
// name the save wrote to) stays, and so does the other file.
TEST(InterruptedSave, OldDataGoesBackOnlyIntoTheFileItCameFrom) {
  Scratch folder;
  const std::string replaced = killSaveHalfWay(folder, {}).other;
  std::filesystem::remove(replaced);
  writeBytes(replaced, "a new file of the same name");
  ASSERT_TRUE(Zal::io::writeWholeFile(folder.file("other.txt"), "saved").ok());
  EXPECT_EQ(readBytes(replaced), "a new file of the same name");
  EXPECT_EQ(namesBesideTemporaries(folder).size(), 4u);  // the copy stays beside the other three
}

}  // namespace
