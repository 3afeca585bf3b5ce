#pragma once
// The outcome of a run or of a step of one.
#include <QString>

namespace Zal::detail {

struct Status {
  int code = 0;  // 0 or positive: success; negative: failure
  QString message;

  bool failed() const { return code < 0; }
  static Status failure(const QString& message, int code = -1) { return {code, message}; }
};

}  // namespace Zal::detail
