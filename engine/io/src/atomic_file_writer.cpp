#include "atomic_file_writer.h"

#include "input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

namespace Zal::io::detail {

namespace {

constexpr mode_t kNewFileMode = 0644;

}  // namespace

AtomicFileWriter::AtomicFileWriter(std::string target) : target_(std::move(target)) {}

AtomicFileWriter::~AtomicFileWriter() { discard(); }

IoStatus AtomicFileWriter::failure(const std::string& what) const {
  return {kWriteFailed, "Image file " + quoted(target_) + " cannot be written: " + what + "."};
}

void AtomicFileWriter::discard() {
  if (stream_) std::fclose(stream_);
  stream_ = nullptr;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

IoStatus AtomicFileWriter::open() {
  namespace fs = std::filesystem;
  const fs::path target(target_);
  if (target.filename().empty()) return failure("the name has no file part");
  std::error_code error;
  if (fs::is_directory(target, error)) return failure("a folder has that name");
  // Hidden, unpredictable and created exclusively, beside the target so that the rename stays
  // within one file system.
  std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return failure(std::strerror(errno));
  temporary_ = name.data();
  stream_ = ::fdopen(fd, "w+b");
  if (!stream_) {
    const int reason = errno;
    ::close(fd);
    discard();
    return failure(std::strerror(reason));
  }
  return {};
}

IoStatus AtomicFileWriter::commit() {
  if (!stream_) return failure("the file was not opened");
  struct stat existing {};
  const mode_t mode = ::stat(target_.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : kNewFileMode;
  errno = 0;
  // Encoders do not all report failed writes (a full disk); the stream's error flag does.
  if (std::fflush(stream_) != 0 || std::ferror(stream_) || ::fsync(fileno(stream_)) != 0 ||
      ::fchmod(fileno(stream_), mode) != 0) {
    const IoStatus status = failure(errno ? std::strerror(errno) : "the data could not be written");
    discard();
    return status;
  }
  const int closed = std::fclose(stream_);
  stream_ = nullptr;
  if (closed != 0 || ::rename(temporary_.c_str(), target_.c_str()) != 0) {
    const IoStatus status = failure(std::strerror(errno));
    discard();
    return status;
  }
  temporary_.clear();
  return {};
}

}  // namespace Zal::io::detail
