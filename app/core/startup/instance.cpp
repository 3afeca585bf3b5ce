#include "instance.h"

#include "file_lock.h"

#include <cstdio>
#include <string>

namespace {

tarnwick::platform::FileLock& instanceLock() {
  static tarnwick::platform::FileLock lock;
  return lock;
}

}  // namespace

int initInstance() {
  // The updater is data until an update mechanism verifies and installs it: renaming keeps the
  // file's permissions, so a download that is not executable stays so.
  if (std::FILE* waiting = std::fopen("Update.tmp", "rb")) {
    std::fclose(waiting);
    std::remove("Update.exe");
    std::rename("Update.tmp", "Update.exe");
  }
  const std::string folder = tarnwick::platform::userRuntimeFolder();
  if (folder.empty()) return 0;
  using Result = tarnwick::platform::FileLock::Result;
  return instanceLock().acquire(folder + "/TARNWICK_64AC97E28V2FS67") == Result::HeldElsewhere ? kInstanceRunning : 0;
}

void releaseInstance() { instanceLock().release(); }
