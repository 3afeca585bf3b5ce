#pragma once
// One timed phase of a benchmark road: its time, the page faults it caused and the process's
// peak memory after it, with the libraries' trace lines silenced while it runs.
#include <functional>
#include <string>
#include <vector>

namespace tarnwick::bench {

struct Phase {
  double seconds;
  long faults;
  double peak;       // of the process so far, in megabytes
  double processor;  // seconds of all threads: less disturbed by other work on the machine
};

Phase timed(const std::function<void()>& work);

// The median of repeated measurements; 0 for none.
double median(std::vector<double> values);
// The median time and faults of repeated runs of one phase, with the highest peak among them.
Phase median(const std::vector<Phase>& runs);

// Phases run one after the other as one: their times and faults added, the highest peak.
Phase total(const std::vector<Phase>& phases);

// Prints one row of a table.
void row(const std::string& name, const Phase& phase);

}  // namespace tarnwick::bench
