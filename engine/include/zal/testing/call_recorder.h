#pragma once
// Test tool: records the calls that reach the objects of every engine instance of the process, so
// that a test can check which values a caller set, in which order, and what ran.
#include "zal/export.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace Zal {

namespace detail {
struct RecorderState;
}

struct ZAL_API SRecordedCall {
  QString instance;  // file name of the instance's configuration file, e.g. "tmo.cfg"
  QString object;    // object name in the project
  QString method;    // the method called, or "run" for an object that processed during a run
  QVariantList arguments;

  // "object.method(argument, ...)", e.g. "AlgorithmToneMapping.setTMOType(1)".
  QString toString() const;
};

// Records while it exists; several recorders may exist at once, each sees every call. Thread-safe.
// Recorded: setEnabled, every setter and command of the object classes (entities included),
// execute, and one "run" per object that processed in a run, in run order. Getters are not.
class ZAL_API CCallRecorder {
 public:
  CCallRecorder();
  ~CCallRecorder();
  CCallRecorder(const CCallRecorder&) = delete;
  CCallRecorder& operator=(const CCallRecorder&) = delete;

  // Called with every call this recorder records, on the thread that makes it, after recording and
  // outside the recorder's locks: a test can hold an engine run at a known point (a gate) while it
  // calls into the engine from another thread. Set it before the calls of interest can happen.
  void setHook(std::function<void(const SRecordedCall&)> hook);

  QList<SRecordedCall> calls() const;
  // The calls of one instance (all when `instance` is empty) in their toString form.
  QStringList lines(const QString& instance = QString()) const;
  void clear();

 private:
  detail::RecorderState* state_;
};

}  // namespace Zal
