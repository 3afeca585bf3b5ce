#pragma once
// The host the program hands to each engine instance: the engine shows no dialogs of its own.
#include <zal/shell_system.h>

namespace Zal {

class CDummyShellSystem final : public CShellSystem {
 public:
  explicit CDummyShellSystem(CBase* base);
  bool runsWithoutUserInterface() override;
};

}  // namespace Zal
