#pragma once
// Holds an engine worker inside its run until the test lets it go: the first run of an object in
// the worker's instance waits at the gate, so that a test acts while that worker is known to be busy.
#include "command_gate.h"

#include "zal/testing/call_recorder.h"

#include <atomic>
#include <memory>

class RunGate {
 public:
  // Gates the first run of `object` (of any object when empty) in the instance built from
  // `instance`, e.g. "import.cfg".
  explicit RunGate(const QString& instance, const QString& object = QString()) {
    recorder_.setHook([state = state_, instance, object](const Zal::SRecordedCall& call) {
      if (call.method != QLatin1String("run") || call.instance != instance) return;
      if (!object.isEmpty() && call.object != object) return;
      if (state->taken.exchange(true)) return;
      state->reached.release();
      state->gate.acquire();
    });
  }
  // A gate still shut opens, so that a failed test leaves no worker waiting.
  ~RunGate() { open(); }
  RunGate(const RunGate&) = delete;
  RunGate& operator=(const RunGate&) = delete;

  // True once the run waits at the gate; false when it has not come within `milliseconds`.
  bool waitReached(int milliseconds = 120000) { return state_->reached.tryAcquire(milliseconds); }
  void open() {
    if (!state_->opened.exchange(true)) state_->gate.release();
  }
  // Every call of the engine's objects since the gate was made, as the call recorder gives them.
  QStringList lines(const QString& instance) const { return recorder_.lines(instance); }

 private:
  // Shared with the hook, which may still be leaving the gate on the worker's thread.
  struct State {
    std::atomic<bool> taken{false};
    std::atomic<bool> opened{false};
    Semaphore reached;
    Semaphore gate;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
  Zal::CCallRecorder recorder_;
};
