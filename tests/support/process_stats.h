#pragma once
// What a benchmark reports besides time: page faults and peak memory of this process, and a way
// to silence the trace lines the libraries print.

namespace tarnwick::testing {

// Minor and major page faults of this process so far.
long pageFaults();

// User and system time of all threads of this process so far, in seconds: on a busy machine it
// says more about the work than the wall time.
double processorSeconds();

// The largest resident size of this process so far, in megabytes.
double peakMegabytes();

// The cores this process may run on (taskset narrows them), and the machine's load over the last
// minute: figures measured on a shared machine are read with both.
int usableCores();
double loadAverage();

// Sends standard output to /dev/null while it lives.
class QuietStdout {
 public:
  QuietStdout();
  ~QuietStdout();
  QuietStdout(const QuietStdout&) = delete;
  QuietStdout& operator=(const QuietStdout&) = delete;

 private:
  int saved_;
};

}  // namespace tarnwick::testing
