/*
 * Checks how the command reader turns the bytes of a descriptor into queued lines, and how it
 * ends. Each test hands the reader one end of a pipe, writes to the other and takes the lines with
 * takeCommand. The reader's thread ends at the end of input or by stop(), and the tests wait for
 * that with a time limit.
 */
#include "command_thread.h"

#include "support/wait_limits.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

namespace {

// Stops at the first empty queue, so the list is complete only once the reader's thread has ended.
QStringList drain(Zal::CCommandThread& reader) {
  QStringList lines;
  for (QString line; reader.takeCommand(&line);) lines << line;
  return lines;
}

// Owns both ends. The tests declare it before the reader, so the descriptor outlives the reader
// that uses it.
struct Pipe {
  int fds[2];
  Pipe() { EXPECT_EQ(pipe(fds), 0); }
  ~Pipe() {
    closeWriteEnd();
    close(fds[0]);
  }
  void write(const std::string& text) { ASSERT_EQ(::write(fds[1], text.data(), text.size()), ssize_t(text.size())); }
  void closeWriteEnd() {
    if (fds[1] >= 0) close(fds[1]);
    // Keeps the destructor from closing the same number twice.
    fds[1] = -1;
  }
};

TEST(ConsoleReader, QueuesTypedLinesUntilTheEndOfInput) {
  const std::string accents = [] {
    // 260 bytes but 130 characters: the 119 kept show that the limit counts characters, not bytes.
    std::string s;
    for (int i = 0; i < 130; ++i) s += "\xC3\xA9";  // é, two bytes each
    return s;
  }();
  const struct {
    std::string input;
    // Empty lines are skipped, the rest of an overlong line is dropped rather than queued as
    // another, and a last line needs no newline.
    QStringList queued;
  } cases[] = {
      {"help\n\nobjects\n", {"help", "objects"}},
      {std::string(200, 'a').append("\nexit\n"), {QString(119, 'a'), "exit"}},
      {accents + "\n", {QString(119, QChar(0xE9))}},
      {"Exit\nexit \n", {"Exit", "exit "}},
      {"\n\n", {}},
      {"help", {"help"}},
  };
  for (const auto& c : cases) {
    Pipe input;
    Zal::CCommandThread reader(nullptr, input.fds[0]);
    reader.start();
    input.write(c.input);
    input.closeWriteEnd();
    ASSERT_TRUE(reader.wait(tarnwick::testing::waitLimitMs(30000))) << c.input;  // the end of input ends the reader
    EXPECT_EQ(drain(reader), c.queued) << c.input;
  }
}

TEST(ConsoleReader, TakesOneLineAtATimeOldestFirst) {
  Pipe input;
  Zal::CCommandThread reader(nullptr, input.fds[0]);
  EXPECT_FALSE(reader.takeCommand(nullptr));
  reader.start();
  input.write("first\nsecond\n");
  input.closeWriteEnd();
  ASSERT_TRUE(reader.wait(tarnwick::testing::waitLimitMs(30000)));
  EXPECT_TRUE(reader.takeCommand(nullptr));  // dropped without a target
  QString line;
  ASSERT_TRUE(reader.takeCommand(&line));
  EXPECT_EQ(line, "second");
  EXPECT_FALSE(reader.takeCommand(&line));
}

TEST(ConsoleReader, StopEndsAReaderThatWaitsForInput) {
  Pipe input;
  Zal::CCommandThread reader(nullptr, input.fds[0]);
  reader.start();
  input.write("help\n");
  while (!reader.takeCommand(nullptr)) QThread::msleep(1);  // it has read and waits again
  // The write end is still open, so only stop() can end the wait.
  reader.stop();
  EXPECT_TRUE(reader.wait(tarnwick::testing::waitLimitMs(30000)));
  // Input that comes after the stop is not read.
  input.write("late\n");
  EXPECT_FALSE(reader.takeCommand(nullptr));
}

}  // namespace
