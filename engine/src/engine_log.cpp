/*
 * Sends each message to standard output, if enabled, and then to the registered listeners, all on
 * the thread that logs it. One mutex covers the list, the switch and the delivery, so messages
 * from several threads do not interleave. Listeners are plain pointers that the log does not own.
 */
#include "engine_log.h"

#include <algorithm>
#include <cstdio>

namespace Zal::detail {

void EngineLog::addListener(ILogListener* listener) {
  std::lock_guard lock(mutex_);
  if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void EngineLog::removeListener(ILogListener* listener) {
  std::lock_guard lock(mutex_);
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void EngineLog::enableDefaultOutput(bool enable) {
  std::lock_guard lock(mutex_);
  defaultOutput_ = enable;
}

void EngineLog::logMessage(const QString& message, int level, int code, const QString& text) {
  std::lock_guard lock(mutex_);
  if (defaultOutput_) {
    // A level above LML_Error still prints as an error; below it, anything but exactly LML_Warning
    // prints as info.
    const char* kind = level >= LML_Error ? "error" : level == LML_Warning ? "warning" : "info";
    std::printf("Zal %s (%d): %s\n", kind, code, message.toLocal8Bit().constData());
    std::fflush(stdout);
  }
  // A copy, since a listener may add or remove listeners while it is called; one removed meanwhile
  // is skipped.
  const std::vector<ILogListener*> listeners = listeners_;
  // If the first listener removes the second, the copy still holds the second but the search
  // fails, so it is not called.
  for (ILogListener* listener : listeners)
    if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
      listener->onLogMessage(message, ELogMessageLevel(level), code, text);
}

}  // namespace Zal::detail
