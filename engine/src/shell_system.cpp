/*
 * Default behaviour of command targets, elements and shell systems: a command passes to the base,
 * which ignores it and returns false.
 */
#include "zal/shell_system.h"

namespace Zal {

ICmdTarget::~ICmdTarget() = default;

bool ICmdTarget::onCommand(const QString& /*command*/, const QVariant& /*argument*/) { return false; }

CZalElement::CZalElement(CBase* base) : base_(base) {}

CZalElement::~CZalElement() = default;

CBase* CZalElement::getBase() const { return base_; }

CShellSystem::CShellSystem(CBase* base) : CZalElement(base) {}

CShellSystem::~CShellSystem() = default;

bool CShellSystem::onCommand(const QString& command, const QVariant& argument) {
  // The qualified name calls the base version directly; an unqualified call would recurse.
  return ICmdTarget::onCommand(command, argument);
}

bool CShellSystem::runsWithoutUserInterface() { return false; }

}  // namespace Zal
