#pragma once
// A deterministic stand-in for what a queued worker executes: each command is recorded, announced
// and held until the test lets it finish, so that a test decides exactly when the worker is busy.
#include "pipeline_command.h"

#include <QMutex>
#include <QSemaphore>
#include <QStringList>

#include <climits>

struct ExecutedCommand {
  SPipelineCommand command;
  int currentRequestId;  // the worker's current request id while the command executed
};

class CommandGate {
 public:
  // Called on the worker thread in place of executing `command`.
  void pass(const SPipelineCommand& command, int currentRequestId) {
    {
      QMutexLocker lock(&mutex_);
      executed_.append({command, currentRequestId});
      events_.append(QStringLiteral("start %1").arg(command.pid));
    }
    started_.release();
    gate_.acquire();
    note(QStringLiteral("end %1").arg(command.pid));
  }

  // Blocks until the next command has started.
  void waitStarted() { started_.acquire(); }
  void letFinish(int commands = 1) { gate_.release(commands); }
  // Every held and later command passes at once.
  void open() { gate_.release(INT_MAX / 2); }

  // Records an event of the test beside the start and end of each command.
  void note(const QString& event) {
    QMutexLocker lock(&mutex_);
    events_.append(event);
  }
  QStringList events() const {
    QMutexLocker lock(&mutex_);
    return events_;
  }
  QList<ExecutedCommand> executed() const {
    QMutexLocker lock(&mutex_);
    return executed_;
  }
  QList<int> executedPids() const {
    QList<int> pids;
    for (const ExecutedCommand& e : executed()) pids.append(e.command.pid);
    return pids;
  }

 private:
  mutable QMutex mutex_;
  QList<ExecutedCommand> executed_;
  QStringList events_;
  QSemaphore started_;
  QSemaphore gate_;
};

inline SPipelineCommand makeCommand(int pid, int requestId, bool coalesce, int value = -1) {
  SPipelineCommand command;
  command.pid = pid;
  command.param.value = value;
  command.requestId = requestId;
  command.coalesce = coalesce;
  return command;
}
