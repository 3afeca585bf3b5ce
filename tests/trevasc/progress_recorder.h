#pragma once
// Records the percentages a Trevasc export reports. The callback carries no user pointer, so the
// recorder of the calling thread is reached through a thread-local pointer.
#include "trevasc/trevasc.h"

#include <vector>

namespace trevasc::testing {

class ProgressRecorder {
 public:
  ProgressRecorder() : previous_(current_) { current_ = this; }
  ~ProgressRecorder() { current_ = previous_; }
  ProgressRecorder(const ProgressRecorder&) = delete;
  ProgressRecorder& operator=(const ProgressRecorder&) = delete;

  LdrProgressFn callback() const { return &record; }
  const std::vector<int>& reports() const { return reports_; }

 private:
  static int record(int percent, int a, int b, float c, float d, float e) {
    if (a == 0 && b == 0 && c == 0.0f && d == 0.0f && e == 0.0f) current_->reports_.push_back(percent);
    else current_->reports_.push_back(-1000);  // the trailing arguments must all be zero
    return 0;
  }

  static inline thread_local ProgressRecorder* current_ = nullptr;
  ProgressRecorder* previous_;
  std::vector<int> reports_;
};

// first, first + 1, ..., last
inline std::vector<int> countFrom(int first, int last) {
  std::vector<int> v;
  for (int p = first; p <= last; ++p) v.push_back(p);
  return v;
}

inline std::vector<int> concat(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> v;
  for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
  return v;
}

}  // namespace trevasc::testing
