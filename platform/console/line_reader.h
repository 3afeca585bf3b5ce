#pragma once
// Reads lines from a file descriptor (the terminal's standard input) on a thread of its own. Each
// line is cut to a number of characters, the rest of it dropped; another thread can end a read
// that is waiting for input.
#include <cstddef>
#include <string>

namespace tarnwick::platform {

class LineReader {
 public:
  enum class Status { Line, End, Stopped };

  // `maxChars` counts UTF-8 characters, so a cut never splits one.
  LineReader(int fd, std::size_t maxChars);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The next line without its line end. End at the end of input (a last line without a line end
  // is returned first); Stopped when stop() has been called and the read would wait for input.
  Status readLine(std::string& line);
  // Safe from any thread; wakes a waiting readLine.
  void stop();

 private:
  bool fill();  // false at the end of input or once stopped

  int fd_;
  std::size_t maxChars_;
  int wake_[2] = {-1, -1};
  bool ended_ = false;
  bool stopped_ = false;
  char buffer_[4096];
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
};

}  // namespace tarnwick::platform
