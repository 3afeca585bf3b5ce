/*
 * Runs the job under the work mutex, released before finished so that directly connected slots can
 * lock it.
 */
#include "one_shot_worker.h"

namespace Zal {

void COneShotWorker::run() {
  QString message;
  int code;
  {
    std::lock_guard lock(workMutex());
    code = executeJob(&message);
  }
  emit finished(code, message, requestId());
}

}  // namespace Zal
