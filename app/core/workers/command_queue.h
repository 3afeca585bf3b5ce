#pragma once
// The command queue of a queued engine worker: commands posted from the GUI thread, consumed one
// per cycle by the worker thread, with one pending slot for commands that the poster allowed to be
// parked while the worker was busy. Posting never waits for a command to finish, so the GUI thread
// stays responsive while a worker renders a large picture.
#include "pipeline_command.h"

#include <QList>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

namespace Zal {

class CCommandQueue {
 public:
  using Executor = std::function<void(const SPipelineCommand&)>;

  // The worker's work mutex, held by the worker thread for a whole cycle, and the condition it
  // sleeps on; `currentRequestId` receives the request id of the command being executed, -1
  // between cycles; `stop`, set under the work mutex, ends the loop before its next cycle.
  CCommandQueue(std::mutex& workMutex, std::condition_variable& wakeUp, std::atomic<int>& currentRequestId,
                const std::atomic<bool>& stop);
  CCommandQueue(const CCommandQueue&) = delete;
  CCommandQueue& operator=(const CCommandQueue&) = delete;

  // GUI thread. Queues the command and wakes the worker (true). When the worker is executing and
  // the command allows coalescing, parks it in the pending slot instead, replacing what was parked
  // there (false); any other command is left in line for the worker to queue at the end of its
  // command (true). Only when the worker has finished its cycle and is about to sleep does the
  // call wait for it, briefly. Commands run in the order posted: a command that joins the line
  // takes a parked one in front of it.
  bool post(const SPipelineCommand& command);

  // GUI thread, after the stop flag was raised: makes the worker start one more cycle, in which it
  // sees the flag and returns, without waiting for the command under way. The command posted for
  // that is never executed, since every cycle that could take it starts with the flag raised.
  void wake() { post(SPipelineCommand()); }

  // Worker thread: executes queued commands in the order posted, one per cycle, then the parked
  // command unless it equals the queued command of the same cycle; sleeps while there is nothing to
  // do; returns at the start of the first cycle that finds the stop flag set.
  void run(const Executor& executor);

  // Drops every queued and parked command.
  void reset();

 private:
  // The next three with the pending mutex held.
  void park(const SPipelineCommand& command);
  // Appends the parked command to `line` and empties the slot, or drops it when the worker is
  // executing that very command.
  void lineUpPending(QList<SPipelineCommand>& line);
  // Appends the commands left in line to the queue (the work mutex held too); whether there were any.
  bool moveDeferred();
  void drainPending(const std::optional<SPipelineCommand>& taken, const Executor& executor);

  std::mutex& workMutex_;
  std::condition_variable& wakeUp_;
  std::atomic<int>& currentRequestId_;
  const std::atomic<bool>& stop_;

  QList<SPipelineCommand> queue_;  // guarded by the work mutex

  std::mutex pendingMutex_;  // taken by the worker only while it holds the work mutex
  // Empty rather than a command with a marker id: every id, -1 too, is a command the worker answers.
  std::optional<SPipelineCommand> pending_;  // guarded by the pending mutex, as are the next five
  // Commands posted without coalescing while the worker was executing, oldest first.
  QList<SPipelineCommand> deferred_;
  // The queued command the worker executes now; empty between commands.
  std::optional<SPipelineCommand> executing_;
  // The number of the parking whose command the worker's drain executes now; 0 for none.
  quint64 drained_ = 0;
  // Counts parkings, so that the drain can tell a newly parked command from the one it copied even
  // when equality cannot (a command carrying a NaN equals nothing, not even itself).
  quint64 parkings_ = 0;
  // Whether the worker will still look at the pending slot and the commands left in line before it
  // sleeps. It is closed when the worker empties both at the end of a cycle and opened by every
  // queued command, so a command left while it is open is always seen, and a closed slot means the
  // worker is about to sleep with nothing to execute.
  bool parkingOpen_ = false;
};

}  // namespace Zal
