#pragma once
// One timed phase of a benchmark road: its time, the page faults it caused and the process's
// peak memory after it, with the libraries' trace lines silenced while it runs.
#include <functional>
#include <string>

namespace tarnwick::bench {

struct Phase {
  double seconds;
  long faults;
  double peak;  // of the process so far, in megabytes
};

Phase timed(const std::function<void()>& work);

// Prints one row of a table.
void row(const std::string& name, const Phase& phase);

}  // namespace tarnwick::bench
