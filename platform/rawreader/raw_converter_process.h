#pragma once
// The raw converter as a child process whose standard output and error arrive on one pipe.
#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::raw {

// Full path of an executable found in an absolute directory of PATH; relative and empty entries
// (the working folder) are never searched.
std::optional<std::string> findOnSystemPath(const std::string& name);

class RawConverterProcess {
 public:
  // Starts `program` with `arguments`, without a shell; started() tells whether it runs.
  RawConverterProcess(const std::string& program, const std::vector<std::string>& arguments);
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

 private:
  bool fill();

  pid_t pid_ = -1;
  int readFd_ = -1;
  unsigned char buffer_[65536];
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
};

}  // namespace tarnwick::raw
