#pragma once
// Writing a file so that readers see either the old file or the complete new one: the data goes
// to a temporary file in the same folder, which is renamed over the target once it is complete and
// on disk. Every write is checked, so a full disk fails the save and leaves the old file as it was.
// A symbolic link is followed (the file it names is replaced, the link stays), a read-only file is
// refused, and what interrupted saves left in the folder is tidied first (write_through.h). A file
// with several hard links cannot be replaced without splitting them: once the new data is complete
// it is written through into that file, with a copy of the old data to put back on failure.
#include "write_through.h"

#include "zal/io/io_status.h"

#include <cstdio>
#include <string>

namespace Zal::io::detail {

// What the stream writes to: the descriptor, and the errno of its first write that failed.
struct CheckedOutput {
  int fd = -1;
  int error = 0;
};

class AtomicFileWriter {
 public:
  // `noun` opens the failure messages: "<noun> 'target' cannot be written: ...".
  explicit AtomicFileWriter(std::string target, std::string noun = "Image file");
  ~AtomicFileWriter();  // removes the temporary file unless commit() succeeded
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // Creates the temporary file; stream() is valid after success. It writes, reads and seeks
  // through the file's descriptor and remembers the first failed write.
  IoStatus open();
  std::FILE* stream() const { return stream_; }

  // Flushes the data to disk, gives the file the target's permissions (0644 for a new file),
  // renames it into place (or writes it through into a hard-linked target) and flushes the folder.
  IoStatus commit();

 private:
  IoStatus failure(const std::string& what) const;
  IoStatus failure(int error);
  void discard();

  std::string target_;       // as the caller named it, for messages
  std::string noun_;
  std::string destination_;  // the file replaced: the target, or what its links lead to
  std::string temporary_;
  FileDescriptor file_;
  CheckedOutput output_;
  std::FILE* stream_ = nullptr;
};

}  // namespace Zal::io::detail
