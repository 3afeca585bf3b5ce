#pragma once
// An engine instance.
#include "zal/export.h"

#include <QString>
#include <QVariant>

namespace Zal {

class CConsole;
class CLog;
class CObjectManager;
class CShellSystem;

// Made by Zal_CreateBase, freed by Zal_ReleaseBase. Instances are independent of each other; one
// may be set up on one thread and run on another.
class ZAL_API CBase {
 public:
  // Hands the instance its host; false for a null shell.
  virtual bool initialise(CShellSystem* shell) = 0;
  virtual CObjectManager* getObjectManager() = 0;
  virtual CLog* getLog() = 0;
  virtual CConsole* getConsole() = 0;
  // A value of the instance's configuration file, as text; `defaultValue` when it has none.
  virtual QVariant getConfigValue(const QString& group, const QString& key, const QVariant& defaultValue) const = 0;

 protected:
  virtual ~CBase();
};

}  // namespace Zal
