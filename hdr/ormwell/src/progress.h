// The caller's progress callback; a null callback means no reports.
#pragma once

#include "ormwell/ormwell.h"

namespace ormwell {

class Progress {
 public:
  explicit Progress(XDllProgressFn callback = nullptr) : callback_(callback) {}
  void report(int percent) const {
    if (callback_) callback_(percent);
  }

 private:
  XDllProgressFn callback_;
};

}  // namespace ormwell
