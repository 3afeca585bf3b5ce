#pragma once
// The debug console of an engine instance.
#include "zal/export.h"

#include <QString>
#include <QVariant>

namespace Zal {

class ICmdTarget;

class ZAL_API CConsole {
 public:
  // Runs one console line. A target, when given, is offered the command first. The answer is
  // returned and written to the instance's log. Commands: "help", "objects".
  virtual QVariant exec(const QString& command, ICmdTarget* target, const QVariant& argument) = 0;

 protected:
  virtual ~CConsole();
};

}  // namespace Zal
