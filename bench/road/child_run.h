#pragma once
// A program run to its end in a process of its own, with what the system counted for it.
#include <string>
#include <vector>

namespace tarnwick::bench {

struct ChildRun {
  double seconds;    // from the start of the process to its end
  double processor;  // user and system seconds of all its threads
  long faults;       // minor and major page faults
};

// Runs `program` with `arguments` and this process's environment, its output thrown away; throws
// std::runtime_error when it cannot be started or does not end with status 0.
ChildRun runChild(const std::string& program, const std::vector<std::string>& arguments);

// The folder of this program's executable, where the benchmark's other programs lie.
std::string programFolder();

}  // namespace tarnwick::bench
