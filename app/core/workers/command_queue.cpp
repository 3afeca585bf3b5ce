#include "command_queue.h"

namespace Zal {

CCommandQueue::CCommandQueue(std::mutex& workMutex, std::condition_variable& wakeUp,
                             std::atomic<int>& currentRequestId, const std::atomic<bool>& stop)
    : workMutex_(workMutex), wakeUp_(wakeUp), currentRequestId_(currentRequestId), stop_(stop) {}

bool CCommandQueue::post(const SPipelineCommand& command) {
  std::unique_lock workLock(workMutex_, std::try_to_lock);
  if (!workLock.owns_lock()) {
    if (command.coalesce && park(command)) return false;
    // Blocks until the worker's cycle ends; when parking was closed the worker holds no command,
    // so the wait is short.
    workLock.lock();
  }
  queue_.append(command);
  {
    std::lock_guard pendingLock(pendingMutex_);
    parkingOpen_ = true;
  }
  workLock.unlock();
  wakeUp_.notify_one();
  return true;
}

bool CCommandQueue::park(const SPipelineCommand& command) {
  std::lock_guard pendingLock(pendingMutex_);
  if (!parkingOpen_) return false;
  pending_ = command;
  pendingRequestId_ = command.requestId;
  ++parkings_;
  return true;
}

void CCommandQueue::run(const Executor& execute) {
  for (;;) {
    std::unique_lock workLock(workMutex_);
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
    if (queue_.isEmpty()) wakeUp_.wait(workLock);
  }
}

void CCommandQueue::drainPending(const SPipelineCommand& taken, const Executor& execute) {
  for (;;) {
    SPipelineCommand parked;
    quint64 parking;
    {
      std::lock_guard pendingLock(pendingMutex_);
      parked = pending_;
      parking = parkings_;
      currentRequestId_ = pendingRequestId_;
    }
    if (!parked.isEmpty() && !(parked == taken)) execute(parked);
    std::lock_guard pendingLock(pendingMutex_);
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
  std::lock_guard workLock(workMutex_);
  queue_.clear();
  std::lock_guard pendingLock(pendingMutex_);
  pending_ = SPipelineCommand();
  pendingRequestId_ = -1;
  parkingOpen_ = false;
}

}  // namespace Zal
