#pragma once
// The log of an engine instance and the listeners that receive its messages.
#include "zal/export.h"

#include <QString>

namespace Zal {

enum ELogMessageLevel : int { LML_Information = 1, LML_Warning = 2, LML_Error = 3 };

class ZAL_API ILogListener {
 public:
  virtual ~ILogListener();
  // Called on the thread that logs the message, which is the thread running the engine for
  // messages of a run. `code` is the stage or message code (0 when the message has none).
  virtual void onLogMessage(const QString& message, ELogMessageLevel level, int code, const QString& text) = 0;
};

// Every method may be called from any thread, also while a run is under way.
class ZAL_API CLog {
 public:
  virtual void addListener(ILogListener* listener) = 0;
  // Once it returns, the listener is no longer called, not even by a message under delivery.
  virtual void removeListener(ILogListener* listener) = 0;
  // Whether the log also prints each message to standard output (on at first).
  virtual void enableDefaultOutput(bool enable) = 0;
  // `level` is an ELogMessageLevel value.
  virtual void logMessage(const QString& message, int level, int code, const QString& text) = 0;

 protected:
  virtual ~CLog();
};

}  // namespace Zal
