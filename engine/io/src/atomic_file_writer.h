#pragma once
// Writing a file so that readers see either the old file or the complete new one: the data goes
// to a temporary file in the same folder, which is renamed over the target once it is complete.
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

  // Creates the temporary file; stream() is valid after success.
  IoStatus open();
  std::FILE* stream() const { return stream_; }

  // Flushes the data to disk, gives the file the target's permissions (0644 for a new file)
  // and renames it into place.
  IoStatus commit();

 private:
  IoStatus failure(const std::string& what) const;
  void discard();

  std::string target_;
  std::string temporary_;
  std::FILE* stream_ = nullptr;
};

}  // namespace Zal::io::detail
