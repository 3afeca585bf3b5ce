/*
 * Offers a console command to a target first and answers it from a small built-in set when the
 * target declines.
 */
#include "engine_console.h"

#include "engine.h"

#include "zal/shell_system.h"

namespace Zal::detail {

QVariant EngineConsole::exec(const QString& command, ICmdTarget* target, const QVariant& argument) {
  // The caller's target, or else the instance's host, may take the command itself.
  ICmdTarget* handler = target ? target : engine_.shell();
  // The handler sees the command untrimmed; when it accepts, nothing is logged and the caller gets
  // true instead of a text.
  if (handler && handler->onCommand(command, argument)) return true;
  const QString reply = answer(command.trimmed());
  engine_.log().logMessage(reply, LML_Information, 0, {});
  return reply;
}

QString EngineConsole::answer(const QString& command) const {
  if (command == QLatin1String("help")) return QStringLiteral("commands: help, objects");
  if (command == QLatin1String("objects")) {
    const QStringList objects = engine_.objects().describeObjects();
    return objects.isEmpty() ? QStringLiteral("no project is open") : objects.join(QLatin1Char('\n'));
  }
  // Matching is exact, including case, so "Help" ends up here too.
  return QStringLiteral("unknown command: %1 (try help)").arg(command);
}

}  // namespace Zal::detail
