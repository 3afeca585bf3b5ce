#include "instance.h"
#include "program.h"
#include "settings_path.h"

int main(int argc, char** argv) {
  if (initInstance() == kInstanceRunning) {
    releaseInstance();
    return 0;
  }
  // Fixed before the update check starts, as its thread records what it finds in the settings.
  settingsPath = userSettingsFile();
  CProgram program(argc, argv);
  return program.exec();
}
