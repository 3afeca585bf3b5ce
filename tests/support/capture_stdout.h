#pragma once
// Captures what the code under test prints to standard output (trace lines of the libraries).
#include <string>

namespace tarnwick::testing {

class CapturedStdout {
 public:
  CapturedStdout();   // starts capturing
  ~CapturedStdout();  // restores standard output if finish() was not called
  CapturedStdout(const CapturedStdout&) = delete;
  CapturedStdout& operator=(const CapturedStdout&) = delete;

  // Stops capturing and returns everything printed meanwhile.
  std::string finish();

 private:
  int savedFd_ = -1;
  int captureFd_ = -1;
};

}  // namespace tarnwick::testing
