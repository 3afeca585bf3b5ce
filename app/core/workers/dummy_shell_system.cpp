/*
 * Tells the engine that its host runs without a user interface.
 */
#include "dummy_shell_system.h"

namespace Zal {

CDummyShellSystem::CDummyShellSystem(CBase* base) : CShellSystem(base) {}

bool CDummyShellSystem::runsWithoutUserInterface() { return true; }

}  // namespace Zal
