#include "file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace tarnwick::platform {

namespace {

bool isPrivateFolder(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
         (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

std::string userRuntimeFolder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/' && isPrivateFolder(runtime))
    return runtime;
  // /tmp is shared: a folder someone else made under our name is not taken.
  const std::string fallback = "/tmp/tarnwick-" + std::to_string(geteuid());
  mkdir(fallback.c_str(), 0700);
  return isPrivateFolder(fallback) ? fallback : std::string();
}

FileLock::Result FileLock::acquire(const std::string& path) {
  release();
  // Close-on-exec: a child process (the raw converter) must not keep the lock alive.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return Result::Unavailable;
  int rc;
  do {
    rc = flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) {
    fd_ = fd;
    return Result::Acquired;
  }
  const bool busy = errno == EWOULDBLOCK;
  close(fd);
  return busy ? Result::HeldElsewhere : Result::Unavailable;
}

void FileLock::release() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

}  // namespace tarnwick::platform
