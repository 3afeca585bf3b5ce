#pragma once
// The log of an engine instance.
#include "zal/log.h"

#include <mutex>
#include <vector>

namespace Zal::detail {

class EngineLog final : public CLog {
 public:
  void addListener(ILogListener* listener) override;
  void removeListener(ILogListener* listener) override;
  void enableDefaultOutput(bool enable) override;
  void logMessage(const QString& message, int level, int code, const QString& text) override;

 private:
  // Held while a message is delivered, so that removeListener waits for a delivery under way;
  // recursive, so that a listener may log again.
  std::recursive_mutex mutex_;
  std::vector<ILogListener*> listeners_;
  bool defaultOutput_ = true;
};

}  // namespace Zal::detail
