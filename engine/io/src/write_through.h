#pragma once
// Writing new data into a file with several hard links in place, so that its names stay one file.
// Before the first byte is overwritten, a complete copy of the old data is kept beside the file (a
// marked name, see marked_names.h) together with the file's name and identity, and noted in the
// record folder when one is set. A process killed half-way leaves the copy behind: the next save into that
// folder, or the next start of the program through the record, puts the old data back, so that the
// file under its name is whole again, old or new.
#include <sys/types.h>

#include <filesystem>
#include <string>

namespace Zal::io::detail {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  ~FileDescriptor() { reset(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  void reset(int fd = -1);
  // Closes the descriptor; 0 or the errno of a failed close (some file systems report late write
  // errors only there).
  int close();

 private:
  int fd_;
};

// Replaces the contents of `to` by the first `size` bytes of `from` (all of it when size is
// negative), cuts `to` to that length and flushes it to disk; 0 or the errno of the failure.
int copyContents(int from, int to, off_t size = -1);

// Flushes the folder of `file`, so that a new or renamed name in it lasts a power loss.
void syncFolder(const std::filesystem::path& file);

struct WriteThroughResult {
  int error = 0;          // 0, or the errno of the failure
  std::string keptCopy;   // after a failure whose old data could not be put back: where it is kept
};

// Writes the whole contents of `data` into `destination` in place, keeping a copy of the old data
// until they are in. A failure puts the old data back.
WriteThroughResult writeThrough(const std::string& destination, int data);

// Tidies the folder of a file about to be written: temporaries that killed saves of this user left
// are removed once a day old, and kept copies of interrupted write-throughs are put back.
void clearLeftovers(const std::filesystem::path& folder);

// The folder where write-throughs note their kept copies; empty for none.
void setKeptCopyRecord(const std::string& folder);
// Puts back the old data of every noted copy that no running save holds.
void restoreRecordedCopies();

}  // namespace Zal::io::detail
