#pragma once
// The processors this process may run on: its affinity mask, which a program started on part of
// the machine or a container's share of it narrows, else every processor of the machine.
#include <sched.h>

#include <algorithm>
#include <thread>

namespace tarnwick {

inline int usableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return int(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace tarnwick
