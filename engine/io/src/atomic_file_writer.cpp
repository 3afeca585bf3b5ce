#include "atomic_file_writer.h"

#include "input_file.h"
#include "marked_names.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <utility>

namespace Zal::io::detail {

namespace {

namespace fs = std::filesystem;

constexpr mode_t kNewFileMode = 0644;

// A write beyond the file-size limit must fail with EFBIG instead of ending the program.
void ignoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

// The file a save replaces: the target, or the file its chain of symbolic links ends at.
fs::path destinationOf(const fs::path& target) {
  std::error_code error;
  if (!fs::is_symlink(fs::symlink_status(target, error))) return target;
  const fs::path resolved = fs::weakly_canonical(target, error);
  return error ? target : resolved;
}

// The stream's own functions: each write goes to the descriptor whole or is remembered as failed,
// and the stream then reports the error too.
ssize_t writeOutput(void* cookie, const char* data, size_t size) {
  CheckedOutput& out = *static_cast<CheckedOutput*>(cookie);
  for (size_t put = 0; put < size;) {
    const ssize_t n = ::write(out.fd, data + put, size - put);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (!out.error) out.error = n < 0 ? errno : EIO;
      return -1;
    }
    put += size_t(n);
  }
  return ssize_t(size);
}

ssize_t readOutput(void* cookie, char* data, size_t size) {
  for (;;) {
    const ssize_t n = ::read(static_cast<CheckedOutput*>(cookie)->fd, data, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

int seekOutput(void* cookie, off64_t* offset, int origin) {
  const off64_t at = ::lseek64(static_cast<CheckedOutput*>(cookie)->fd, *offset, origin);
  if (at < 0) return -1;
  *offset = at;
  return 0;
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(std::string target, std::string noun)
    : target_(std::move(target)), noun_(std::move(noun)), destination_(destinationOf(target_).string()) {}

AtomicFileWriter::~AtomicFileWriter() { discard(); }

IoStatus AtomicFileWriter::failure(const std::string& what) const {
  return {kWriteFailed, noun_ + " " + quoted(target_) + " cannot be written: " + what + "."};
}

IoStatus AtomicFileWriter::failure(int error) {
  const IoStatus status = failure(std::string(std::strerror(error ? error : EIO)));
  discard();
  return status;
}

void AtomicFileWriter::discard() {
  if (stream_) std::fclose(stream_);
  stream_ = nullptr;
  file_.reset();
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

IoStatus AtomicFileWriter::open() {
  const fs::path destination(destination_);
  if (destination.filename().empty()) return failure("the name has no file part");
  std::error_code error;
  const fs::file_status status = fs::status(destination, error);
  if (fs::is_directory(status)) return failure("a folder has that name");
  // The folder alone would allow replacing a file its owner made read-only.
  if (fs::exists(status)) {
    if ((status.permissions() & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) ==
        fs::perms::none)
      return failure("the file is read-only");
    if (::access(destination_.c_str(), W_OK) != 0) return failure(std::string("the file is read-only: ") + std::strerror(errno));
  }
  ignoreFileSizeSignal();
  clearLeftovers(destination.parent_path());
  // Hidden, unpredictable and created exclusively, beside the file it replaces so that the
  // rename stays within one file system.
  file_.reset(createMarkedFile(destination, kTemporaryMark, "", temporary_));
  if (file_.get() < 0) return failure(errno);
  output_ = {file_.get(), 0};
  stream_ = ::fopencookie(&output_, "w+", cookie_io_functions_t{readOutput, writeOutput, seekOutput, nullptr});
  if (!stream_) return failure(errno);
  return {};
}

IoStatus AtomicFileWriter::commit() {
  if (!stream_) return failure("the file was not opened");
  struct stat existing {};
  const mode_t mode = ::stat(destination_.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : kNewFileMode;
  // Encoders do not all report failed writes (a full disk); the stream remembers them.
  errno = 0;
  const bool flushed = std::fflush(stream_) == 0 && !std::ferror(stream_);
  std::fclose(std::exchange(stream_, nullptr));
  if (!flushed || output_.error) return failure(output_.error ? output_.error : errno);
  if (::fsync(file_.get()) != 0 || ::fchmod(file_.get(), mode) != 0) return failure(errno);
  if (S_ISREG(existing.st_mode) && existing.st_nlink > 1) {
    const WriteThroughResult written = writeThrough(destination_, file_.get());
    if (!written.keptCopy.empty())
      return failure(std::string(std::strerror(written.error)) + "; the old data is kept in " + quoted(written.keptCopy) +
                     " and is put back at the next save into that folder");
    if (written.error) return failure(written.error);
    discard();
    return {};
  }
  // Some file systems report a failed write only when the file is closed.
  if (const int closeError = file_.close()) return failure(closeError);
  if (::rename(temporary_.c_str(), destination_.c_str()) != 0) return failure(errno);
  temporary_.clear();
  syncFolder(destination_);
  return {};
}

}  // namespace Zal::io::detail
