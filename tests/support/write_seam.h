#pragma once
// A disk that fills up, for tests of what the program does when its writes fail part-way. Test
// programs built with tarnwick_write_seam (cmake/TarnwickTargets.cmake) have the write, pwrite and
// fsync calls of their own code routed through this seam; the C library's and Qt's own calls are
// not. Without a FullDisk alive every call passes straight through.
#include <sys/types.h>

#include <cstddef>

namespace tarnwick::testing {

class FullDisk {
 public:
  // Writes into regular files pass until `bytesLeft` more bytes are written; the write that crosses
  // the limit is cut short there and every later one fails with ENOSPC. With `syncFails`, fsync
  // fails with ENOSPC as well, as on file systems that find out only then.
  explicit FullDisk(std::size_t bytesLeft, bool syncFails = false);
  ~FullDisk();
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  // Whether a write or a flush was refused.
  bool reached() const;
};

// For a child process: ends it with SIGKILL in the middle of the write that takes the file with
// the inode `inode` past `bytes` written bytes, after the part up to that point is written.
void killWhenWritten(ino_t inode, std::size_t bytes);

}  // namespace tarnwick::testing
