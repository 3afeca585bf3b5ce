/*
 * Forks a child that is killed while it overwrites a hard-linked file, and gives the parent the
 * paths and both contents to compare. The two processes share only the disk afterwards, so the
 * parent judges by bytes, inode and link count.
 */
#include "killed_save.h"

#include "zal/io/file_output.h"

#include "support/write_seam.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

namespace file_output_test {

KilledSave killSaveHalfWay(const Scratch& folder, const std::string& record) {
  KilledSave save{folder.file("photo.tif"), folder.file("same-photo.tif"), pattern(300000, 'o'), pattern(400000, 'n')};
  writeBytes(save.path, save.old);
  std::filesystem::create_hard_link(save.path, save.other);
  const pid_t child = ::fork();
  if (child == 0) {
    Zal::io::setInterruptedSaveRecord(record);
    tarnwick::testing::killWhenWritten(statusOf(save.path).st_ino, save.fresh.size() / 2);
    // Both names share one inode, so the kill set on `path` also catches this write through
    // `other`, at 200000 of 400000 bytes.
    Zal::io::writeWholeFile(save.other, save.fresh);
    ::_exit(0);
  }
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the save was not killed";
  const std::string damaged = readBytes(save.path);
  EXPECT_NE(damaged, save.old);
  EXPECT_NE(damaged, save.fresh);
  return save;
}

void expectWholeAndOld(const KilledSave& save) {
  EXPECT_EQ(readBytes(save.path), save.old);
  // Equal inodes and two links rule out a restore that put a new file under one name.
  EXPECT_EQ(statusOf(save.path).st_ino, statusOf(save.other).st_ino);
  EXPECT_EQ(statusOf(save.path).st_nlink, 2u);
}

}  // namespace file_output_test
