/*
 * Stands between the program's write, pwrite and fsync calls and the real ones, using the __wrap_
 * and __real_ names of the linker's --wrap option. Each write asks allowance how many bytes may
 * pass, and seamWrite turns the answer into a full, short or refused write, or a kill. The limits
 * live in one process-wide Disk behind a mutex, set by FullDisk and killWhenWritten. They apply to
 * regular files only, so pipes and sockets are not held back.
 */
#include "write_seam.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <mutex>

extern "C" {
ssize_t __real_write(int fd, const void* data, size_t count);
ssize_t __real_pwrite(int fd, const void* data, size_t count, off_t offset);
int __real_fsync(int fd);
}

namespace {

struct Disk {
  std::mutex mutex;
  bool full = false;  // a FullDisk is alive
  std::size_t left = 0;
  bool syncFails = false;
  bool reached = false;
  ino_t killInode = 0;  // 0: no kill
  std::size_t killAfter = 0;
};

Disk& disk() {
  static Disk instance;
  return instance;
}

// How many of `count` bytes may go to `fd`, and whether the process ends after writing them.
struct Allowance {
  std::size_t bytes;
  bool kill;
};

Allowance allowance(int fd, std::size_t count) {
  Disk& d = disk();
  std::lock_guard lock(d.mutex);
  struct stat status {};
  if (count == 0 || (!d.full && !d.killInode) || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
    return {count, false};
  if (d.killInode) {
    // A kill takes precedence: while one is set, a FullDisk's limit is not applied to any file.
    // With killAfter 100, a write of 60 passes and leaves 40; a following write of 50 puts out 40
    // bytes and ends the process. Reaching exactly 100 does not kill.
    if (status.st_ino != d.killInode || count <= d.killAfter) {
      if (status.st_ino == d.killInode) d.killAfter -= count;
      return {count, false};
    }
    return {d.killAfter, true};
  }
  // With 10 bytes left, a write of 25 gets 10 and marks the disk as reached; the next gets 0,
  // which seamWrite reports as ENOSPC.
  const std::size_t allowed = std::min(count, d.left);
  d.left -= allowed;
  if (allowed < count) d.reached = true;
  return {allowed, false};
}

// Passes the allowed part of a write on; refuses the rest as a full disk does.
template <class Write>
ssize_t seamWrite(int fd, std::size_t count, Write write) {
  const Allowance allowed = allowance(fd, count);
  const ssize_t written = allowed.bytes > 0 ? write(allowed.bytes) : 0;
  // SIGKILL cannot be caught, so no destructor or exit handler runs after the partial write.
  if (allowed.kill) std::raise(SIGKILL);
  if (allowed.bytes == 0 && count > 0) {
    errno = ENOSPC;
    return -1;
  }
  return written;
}

}  // namespace

extern "C" ssize_t __wrap_write(int fd, const void* data, size_t count) {
  return seamWrite(fd, count, [&](std::size_t bytes) { return __real_write(fd, data, bytes); });
}

extern "C" ssize_t __wrap_pwrite(int fd, const void* data, size_t count, off_t offset) {
  return seamWrite(fd, count, [&](std::size_t bytes) { return __real_pwrite(fd, data, bytes, offset); });
}

extern "C" int __wrap_fsync(int fd) {
  {
    Disk& d = disk();
    std::lock_guard lock(d.mutex);
    struct stat status {};
    if (d.full && d.syncFails && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
      d.reached = true;
      errno = ENOSPC;
      return -1;
    }
  }
  // Called after the lock is released, so a slow flush does not hold up writes on other threads.
  return __real_fsync(fd);
}

namespace tarnwick::testing {

// All instances share one Disk, so keep one alive at a time: a second replaces the first's limit,
// and destroying either lifts it for both.
FullDisk::FullDisk(std::size_t bytesLeft, bool syncFails) {
  Disk& d = disk();
  std::lock_guard lock(d.mutex);
  d.full = true;
  d.left = bytesLeft;
  d.syncFails = syncFails;
  d.reached = false;
}

FullDisk::~FullDisk() {
  Disk& d = disk();
  std::lock_guard lock(d.mutex);
  d.full = false;
}

bool FullDisk::reached() const {
  Disk& d = disk();
  std::lock_guard lock(d.mutex);
  return d.reached;
}

// Counting starts at this call, whatever the file already holds; inode 0 switches the kill off.
void killWhenWritten(ino_t inode, std::size_t bytes) {
  Disk& d = disk();
  std::lock_guard lock(d.mutex);
  d.killInode = inode;
  d.killAfter = bytes;
}

}  // namespace tarnwick::testing
