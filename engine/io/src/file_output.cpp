#include "zal/io/file_output.h"

#include "atomic_file_writer.h"
#include "marked_names.h"
#include "write_through.h"

#include <unistd.h>

#include <filesystem>

namespace Zal::io {

IoStatus writeWholeFile(const std::string& path, std::string_view bytes) {
  detail::AtomicFileWriter writer(path, "File");
  if (IoStatus opened = writer.open(); !opened.ok()) return opened;
  // A short write leaves its error in the stream, which commit() reports.
  std::fwrite(bytes.data(), 1, bytes.size(), writer.stream());
  return writer.commit();
}

std::string hiddenNameBeside(const std::string& path) {
  const std::filesystem::path destination(path);
  std::string name;
  const int fd = detail::createMarkedFile(destination, detail::kTemporaryMark, destination.extension().string(), name);
  if (fd < 0) return {};
  ::close(fd);
  // The writer makes the file afresh, with its own permissions.
  ::unlink(name.c_str());
  return name;
}

void setInterruptedSaveRecord(const std::string& folder) { detail::setKeptCopyRecord(folder); }

void restoreInterruptedSaves() { detail::restoreRecordedCopies(); }

}  // namespace Zal::io
