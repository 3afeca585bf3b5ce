#pragma once
// The raw converter as a child process: its image arrives on standard output, its messages on
// standard error, read apart.
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::raw {

// Full path of an executable found in an absolute directory of PATH; relative and empty entries
// (the working folder) are never searched.
std::optional<std::string> findOnSystemPath(const std::string& name);

// When the reading gives up on a converter and kills it.
struct ConverterLimits {
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
  const std::atomic<bool>* cancel = nullptr;  // checked several times a second
};

class RawConverterProcess {
 public:
  enum class Stop { kNone, kTimedOut, kCancelled };

  // Starts `program` with `arguments`, without a shell; started() tells whether it runs.
  RawConverterProcess(const std::string& program, const std::vector<std::string>& arguments,
                      const ConverterLimits& limits = {});
  ~RawConverterProcess();  // terminates the child if it still runs, and always reaps it
  RawConverterProcess(const RawConverterProcess&) = delete;
  RawConverterProcess& operator=(const RawConverterProcess&) = delete;

  bool started() const { return pid_ > 0; }
  // Stops the child at once (its output is not what was asked for).
  void terminate();
  // Reads one byte; false at the end of the output.
  bool readByte(char& byte);
  // Reads exactly `size` bytes; false when the output ends first.
  bool readExactly(unsigned char* data, std::size_t size);
  // Why the output ended early, if the reading stopped the converter.
  Stop stopped() const { return stop_; }
  // What the converter wrote to its standard error so far (the first few kilobytes).
  const std::string& errorText() const { return errorText_; }

 private:
  bool fill();
  void readErrors();

  pid_t pid_ = -1;
  int readFd_ = -1;
  int errorFd_ = -1;
  ConverterLimits limits_;
  Stop stop_ = Stop::kNone;
  std::string errorText_;
  unsigned char buffer_[65536];
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
};

}  // namespace tarnwick::raw
