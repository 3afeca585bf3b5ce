#pragma once
// Captures what the code under test prints to standard output (trace lines of the libraries),
// or to another standard stream.
#include <string>
#include <unistd.h>

namespace tarnwick::testing {

class CapturedStdout {
 public:
  explicit CapturedStdout(int stream = STDOUT_FILENO);  // starts capturing
  ~CapturedStdout();  // restores standard output if finish() was not called
  CapturedStdout(const CapturedStdout&) = delete;
  CapturedStdout& operator=(const CapturedStdout&) = delete;

  // Stops capturing and returns everything printed meanwhile.
  std::string finish();

 private:
  int stream_;
  int savedFd_ = -1;
  int captureFd_ = -1;
};

// The same for standard error.
class CapturedStderr : public CapturedStdout {
 public:
  CapturedStderr() : CapturedStdout(STDERR_FILENO) {}
};

}  // namespace tarnwick::testing
