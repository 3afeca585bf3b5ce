#pragma once
// The debug console of an engine instance.
#include "zal/console.h"

namespace Zal::detail {

class Engine;

class EngineConsole final : public CConsole {
 public:
  explicit EngineConsole(Engine& engine) : engine_(engine) {}
  QVariant exec(const QString& command, ICmdTarget* target, const QVariant& argument) override;

 private:
  QString answer(const QString& command) const;

  Engine& engine_;
};

}  // namespace Zal::detail
