#pragma once
// A deterministic stand-in for what a queued worker executes: each command is recorded, announced
// and held until the test lets it finish, so that a test decides exactly when the worker is busy.
#include "pipeline_command.h"

#include <QStringList>

#include <chrono>
#include <climits>
#include <condition_variable>
#include <mutex>

// A counting semaphore on the standard primitives, whose hand-overs ThreadSanitizer sees.
class Semaphore {
 public:
  void release(int n = 1) {
    {
      std::lock_guard lock(mutex_);
      count_ += n;
    }
    available_.notify_all();
  }
  void acquire() {
    std::unique_lock lock(mutex_);
    available_.wait(lock, [this] { return count_ > 0; });
    --count_;
  }
  // False when nothing was released within `milliseconds`.
  bool tryAcquire(int milliseconds) {
    std::unique_lock lock(mutex_);
    if (!available_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return count_ > 0; })) return false;
    --count_;
    return true;
  }

 private:
  std::mutex mutex_;
  std::condition_variable available_;
  long count_ = 0;
};

struct ExecutedCommand {
  SPipelineCommand command;
  int currentRequestId;  // the worker's current request id while the command executed
};

class CommandGate {
 public:
  // Called on the worker thread in place of executing `command`.
  void pass(const SPipelineCommand& command, int currentRequestId) {
    {
      std::lock_guard lock(mutex_);
      executed_.append({command, currentRequestId});
      events_.append(QStringLiteral("start %1").arg(command.pid));
    }
    started_.release();
    gate_.acquire();
    note(QStringLiteral("end %1").arg(command.pid));
  }

  // Blocks until the next command has started.
  void waitStarted() { started_.acquire(); }
  // False when none started within `milliseconds`.
  bool waitStarted(int milliseconds) { return started_.tryAcquire(milliseconds); }
  void letFinish(int commands = 1) { gate_.release(commands); }
  // Every held and later command passes at once.
  void open() { gate_.release(INT_MAX / 2); }

  // Records an event of the test beside the start and end of each command.
  void note(const QString& event) {
    std::lock_guard lock(mutex_);
    events_.append(event);
  }
  QStringList events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  QList<ExecutedCommand> executed() const {
    std::lock_guard lock(mutex_);
    return executed_;
  }
  QList<int> executedPids() const {
    QList<int> pids;
    for (const ExecutedCommand& e : executed()) pids.append(e.command.pid);
    return pids;
  }

 private:
  mutable std::mutex mutex_;
  QList<ExecutedCommand> executed_;
  QStringList events_;
  Semaphore started_;
  Semaphore gate_;
};

inline SPipelineCommand makeCommand(int pid, int requestId, bool coalesce, int value = -1) {
  SPipelineCommand command;
  command.pid = pid;
  command.param.value = value;
  command.requestId = requestId;
  command.coalesce = coalesce;
  return command;
}
