#include "command_queue.h"

namespace Zal {

CCommandQueue::CCommandQueue(QMutex& workMutex, QWaitCondition& wakeUp, std::atomic<int>& currentRequestId,
                             const std::atomic<bool>& stop)
    : workMutex_(workMutex), wakeUp_(wakeUp), currentRequestId_(currentRequestId), stop_(stop) {}

bool CCommandQueue::post(const SPipelineCommand& command) {
  if (!workMutex_.tryLock()) {
    if (command.coalesce && park(command)) return false;
    // Blocks until the worker's cycle ends; when parking was closed the worker holds no command,
    // so the wait is short.
    workMutex_.lock();
  }
  queue_.append(command);
  {
    QMutexLocker pendingLock(&pendingMutex_);
    parkingOpen_ = true;
  }
  workMutex_.unlock();
  wakeUp_.wakeOne();
  return true;
}

bool CCommandQueue::park(const SPipelineCommand& command) {
  QMutexLocker pendingLock(&pendingMutex_);
  if (!parkingOpen_) return false;
  pending_ = command;
  pendingRequestId_ = command.requestId;
  ++parkings_;
  return true;
}

void CCommandQueue::run(const Executor& execute) {
  for (;;) {
    QMutexLocker workLock(&workMutex_);
    // Checked under the work mutex, so a stop requested between cycles runs nothing more and is
    // never slept through.
    if (stop_.load()) return;
    SPipelineCommand taken;
    if (!queue_.isEmpty()) {
      taken = queue_.takeFirst();
      currentRequestId_ = taken.requestId;
      execute(taken);
    }
    if (queue_.isEmpty()) drainPending(taken, execute);
    currentRequestId_ = -1;
    if (queue_.isEmpty()) wakeUp_.wait(&workMutex_);
  }
}

void CCommandQueue::drainPending(const SPipelineCommand& taken, const Executor& execute) {
  for (;;) {
    SPipelineCommand parked;
    quint64 parking;
    {
      QMutexLocker pendingLock(&pendingMutex_);
      parked = pending_;
      parking = parkings_;
      currentRequestId_ = pendingRequestId_;
    }
    if (!parked.isEmpty() && !(parked == taken)) execute(parked);
    QMutexLocker pendingLock(&pendingMutex_);
    // A different command parked while the copy executed is taken in the same drain.
    if (parkings_ == parking || pending_ == parked) {
      pending_ = SPipelineCommand();
      pendingRequestId_ = -1;
      parkingOpen_ = false;
      return;
    }
  }
}

void CCommandQueue::reset() {
  queue_.clear();
  QMutexLocker pendingLock(&pendingMutex_);
  pending_ = SPipelineCommand();
  pendingRequestId_ = -1;
  parkingOpen_ = false;
}

}  // namespace Zal
