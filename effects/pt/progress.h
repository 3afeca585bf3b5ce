#pragma once
// The caller's PtProgress record, read and written while another thread of the caller may write
// `proceed`: every access is a relaxed atomic access to the caller's plain ints.
#include "faldrex/faldrex.h"

#include <atomic>

namespace faldrex {

class ProgressReport {
 public:
  explicit ProgressReport(PtProgress* record) : record_(record) {}

  // Before the first row of a pass.
  void startPass(int rows) const {
    if (record_) std::atomic_ref<int>(record_->totalRows).store(rows, std::memory_order_relaxed);
  }

  // Before each row: false when the caller asked to stop, else the row is reported.
  bool enterRow(int row) const {
    if (!record_) return true;
    if (std::atomic_ref<int>(record_->proceed).load(std::memory_order_relaxed) == 0) return false;
    std::atomic_ref<int>(record_->currentRow).store(row, std::memory_order_relaxed);
    return true;
  }

 private:
  PtProgress* record_;
};

}  // namespace faldrex
