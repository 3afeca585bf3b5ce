#pragma once
// An exclusive lock on a file, held by this process until it is released or the process ends:
// the kernel drops the lock with the last descriptor, so a crashed holder never blocks the next one.
#include <string>

namespace tarnwick::platform {

// The user's private runtime folder: $XDG_RUNTIME_DIR, or else a folder of ours in /tmp that only
// this user owns. Empty when neither is usable.
std::string userRuntimeFolder();

class FileLock {
 public:
  enum class Result { Acquired, HeldElsewhere, Unavailable };

  FileLock() = default;
  ~FileLock() { release(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Creates the file when needed and takes the lock without waiting. Unavailable when the file
  // cannot be opened or locked for another reason; nothing is held then.
  Result acquire(const std::string& path);
  void release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace tarnwick::platform
