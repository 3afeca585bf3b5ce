#include "instance.h"
#include "program.h"
#include "settings_path.h"

#include <QLoggingCategory>

int main(int argc, char** argv) {
  if (initInstance() == kInstanceRunning) {
    releaseInstance();
    return 0;
  }
  // Fixed before the update check starts, as its thread records what it finds in the settings.
  settingsPath = userSettingsFile();
  // The program's trace lines are for its developers: off unless QT_LOGGING_RULES asks for them
  // ("default.debug=true").
  QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
  CProgram program(argc, argv);
  return program.exec();
}
