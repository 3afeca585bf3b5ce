#pragma once
// The callback side of an engine instance: its host (the shell) and the elements built on it.
#include "zal/export.h"

#include <QString>
#include <QVariant>

namespace Zal {

class CBase;

// Something that can take a console command.
class ZAL_API ICmdTarget {
 public:
  virtual ~ICmdTarget();
  // True when the target handled the command.
  virtual bool onCommand(const QString& command, const QVariant& argument);
};

// A part of the host that belongs to one engine instance.
class ZAL_API CZalElement {
 public:
  explicit CZalElement(CBase* base);
  virtual ~CZalElement();
  CBase* getBase() const;

 private:
  CBase* base_;
};

// The host of an engine instance, handed to CBase::initialise.
class ZAL_API CShellSystem : public ICmdTarget, public CZalElement {
 public:
  explicit CShellSystem(CBase* base);
  ~CShellSystem() override;
  bool onCommand(const QString& command, const QVariant& argument) override;
  // True when the host runs the engine without any user interface of its own (no dialogs, no
  // progress windows); the default is false.
  virtual bool runsWithoutUserInterface();
};

}  // namespace Zal
