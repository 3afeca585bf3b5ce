#pragma once
// Writing a file so that readers see either the old file or the complete new one: the data goes
// to a temporary file in the same folder, which is renamed over the target once it is complete.
// A symbolic link is followed (the file it names is replaced, the link stays), a read-only file is
// refused, and temporaries a killed save left behind are removed once they are a day old. A file
// with several hard links cannot be replaced without splitting them: once the new data is complete
// it is written through into that file, with a copy of the old data to put back on failure.
#include "zal/io/io_status.h"

#include <cstdio>
#include <string>

namespace Zal::io::detail {

class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(std::string target);
  ~AtomicFileWriter();  // removes the temporary file unless commit() succeeded
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // Creates the temporary file; stream() is valid after success. The pattern of the temporary
  // names ends in kTemporaryMark and six random characters.
  static constexpr const char* kTemporaryMark = ".zaltmp.";
  // The hidden copy of a hard-linked file's old data while the new data is written through. The
  // clean-up of stale temporaries leaves it alone: after a kill in mid-write it may be the only
  // intact copy of the user's picture. Of the same length as kTemporaryMark.
  static constexpr const char* kBackupMark = ".zalold.";
  IoStatus open();
  std::FILE* stream() const { return stream_; }

  // Flushes the data to disk, gives the file the target's permissions (0644 for a new file),
  // renames it into place (or writes it through into a hard-linked target) and flushes the folder.
  IoStatus commit();

 private:
  IoStatus failure(const std::string& what) const;
  void discard();
  IoStatus writeThrough();
  int createTemporary(std::string& name, const char* mark) const;

  std::string target_;       // as the caller named it, for messages
  std::string destination_;  // the file replaced: the target, or what its links lead to
  std::string temporary_;
  std::FILE* stream_ = nullptr;
};

}  // namespace Zal::io::detail
