// The record of the last failed upload.
#include "share_log.h"
#include "support/write_seam.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace tarnwick::share {
namespace {

// Gives an empty string for a file that cannot be opened too, so compare with text that is not
// empty.
std::string contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

TEST(ShareLog, KeepsOnlyTheLastFailedReply) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("log.txt"));
  // The first reply is longer, so a tail left behind by the second write would show.
  writeShareLog(path, "a first, longer reply that failed", "\"tok\"");
  writeShareLog(path, "upload failed", "\"tok\"");
  EXPECT_EQ(contents(path), "upload failed");
}

// The token is masked in four forms: with its quotes, bare, with escaped quotes and
// percent-encoded. In "s3cr/t+k!" the closing quote does not follow the token directly, so only
// the bare text goes and "***!" remains.
TEST(ShareLog, NeverHoldsTheAccessToken) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("log.txt"));
  const std::string token = "\"s3cr/t+k\"";
  const struct {
    std::string reply;
    std::string logged;
  } cases[] = {
      {R"({"result":"0","token":)" + token + "}", R"({"result":"0","token":***})"},
      {R"({"result":"0","echo":"s3cr/t+k","k":"s3cr/t+k!"})", R"({"result":"0","echo":***,"k":"***!"})"},
      {R"({"echo":"\"s3cr/t+k\""})", R"({"echo":"***"})"},
      {"AccessToken=%22s3cr%2Ft%2Bk%22&x=1", "AccessToken=***&x=1"},
      {"no token here", "no token here"},
  };
  for (const auto& c : cases) {
    writeShareLog(path, c.reply, token);
    EXPECT_EQ(contents(path), c.logged) << c.reply;
  }
}

TEST(ShareLog, AFullDiskKeepsTheLastLogWhole) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("log.txt"));
  writeShareLog(path, "upload failed", "");
  {
    // The full disk lasts to the end of this block, so the log is read back after it. The old text
    // must survive the failed write uncut.
    tarnwick::testing::FullDisk full(4);
    writeShareLog(path, "another upload failed", "");
  }
  EXPECT_EQ(contents(path), "upload failed");
}

TEST(ShareLog, AFileThatCannotBeOpenedIsLeftAlone) {
  QTemporaryDir folder;
  // A folder stands where the file should be.
  writeShareLog(folder.path(), "reply", "");
  EXPECT_TRUE(QFileInfo(folder.path()).isDir());
}

}  // namespace
}  // namespace tarnwick::share
