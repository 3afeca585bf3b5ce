#include "atomic_file_writer.h"

#include "input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

namespace Zal::io::detail {

namespace {

namespace fs = std::filesystem;

constexpr mode_t kNewFileMode = 0644;
constexpr auto kStaleAge = std::chrono::hours(24);
constexpr std::size_t kRandomPart = 6;  // mkostemp's XXXXXX

// A write beyond the file-size limit must fail with EFBIG instead of ending the program.
void ignoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

// The file a save replaces: the target, or the file its chain of symbolic links ends at.
fs::path destinationOf(const fs::path& target) {
  std::error_code error;
  if (!fs::is_symlink(fs::symlink_status(target, error))) return target;
  const fs::path resolved = fs::weakly_canonical(target, error);
  return error ? target : resolved;
}

bool isOurStaleTemporary(const fs::directory_entry& entry, fs::file_time_type now) {
  const std::string name = entry.path().filename().string();
  const std::size_t mark = name.rfind(AtomicFileWriter::kTemporaryMark);
  std::error_code error;
  return name.front() == '.' && mark != std::string::npos &&
         mark + std::strlen(AtomicFileWriter::kTemporaryMark) + kRandomPart == name.size() &&
         entry.is_regular_file(error) && !entry.is_symlink(error) && now - entry.last_write_time(error) > kStaleAge;
}

// What saves killed half-way left in the folder.
void removeStaleTemporaries(const fs::path& folder) {
  std::error_code error;
  const auto now = fs::file_time_type::clock::now();
  for (fs::directory_iterator it(folder.empty() ? "." : folder, error), end; !error && it != end; it.increment(error))
    if (isOurStaleTemporary(*it, now)) fs::remove(it->path(), error);
}

// Cut at a character boundary so that the temporary's name fits within the folder's limit.
std::string temporaryPattern(const fs::path& destination, const char* mark) {
  const fs::path folder = destination.parent_path();
  const long limit = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  const std::size_t room = std::size_t(limit > 0 ? limit : 255) - 1 - std::strlen(mark) - kRandomPart;
  std::string stem = destination.filename().string();
  if (stem.size() > room) {
    stem.resize(room);
    while (!stem.empty() && (static_cast<unsigned char>(stem.back()) & 0xC0) == 0x80) stem.pop_back();
    if (!stem.empty() && static_cast<unsigned char>(stem.back()) >= 0xC0) stem.pop_back();
  }
  return (folder / ("." + stem + mark + "XXXXXX")).string();
}

// Replaces the contents of `to` by those of `from`, from the start; 0 or the errno of the failure.
int copyContents(int from, int to) {
  std::vector<char> buffer(1 << 20);
  off_t offset = 0;
  for (;;) {
    const ssize_t got = ::pread(from, buffer.data(), buffer.size(), offset);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) break;
    for (ssize_t put = 0; put < got;) {
      const ssize_t n = ::pwrite(to, buffer.data() + put, std::size_t(got - put), offset + put);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return errno;
      put += n;
    }
    offset += got;
  }
  return ::ftruncate(to, offset) != 0 || ::fsync(to) != 0 ? errno : 0;
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

void syncFolder(const fs::path& file) {
  const fs::path folder = file.parent_path();
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(std::string target)
    : target_(std::move(target)), destination_(destinationOf(target_).string()) {}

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

int AtomicFileWriter::createTemporary(std::string& name, const char* mark) const {
  const std::string pattern = temporaryPattern(fs::path(destination_), mark);
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  const int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
  if (fd >= 0) name = buffer.data();
  return fd;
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
  removeStaleTemporaries(destination.parent_path());
  // Hidden, unpredictable and created exclusively, beside the file it replaces so that the
  // rename stays within one file system.
  const int fd = createTemporary(temporary_, kTemporaryMark);
  if (fd < 0) return failure(std::strerror(errno));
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
  const mode_t mode = ::stat(destination_.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : kNewFileMode;
  errno = 0;
  // Encoders do not all report failed writes (a full disk); the stream's error flag does.
  if (std::fflush(stream_) != 0 || std::ferror(stream_) || ::fsync(fileno(stream_)) != 0 ||
      ::fchmod(fileno(stream_), mode) != 0) {
    const IoStatus status = failure(errno ? std::strerror(errno) : "the data could not be written");
    discard();
    return status;
  }
  if (S_ISREG(existing.st_mode) && existing.st_nlink > 1) return writeThrough();
  const int closed = std::fclose(stream_);
  stream_ = nullptr;
  if (closed != 0 || ::rename(temporary_.c_str(), destination_.c_str()) != 0) {
    const IoStatus status = failure(std::strerror(errno));
    discard();
    return status;
  }
  temporary_.clear();
  syncFolder(destination_);
  return {};
}

// Nothing is written into the target until the new data is complete and a copy of the old data
// is on disk; a failure part-way puts the copy back. Readers may see a partly written file.
IoStatus AtomicFileWriter::writeThrough() {
  const FileDescriptor target(::open(destination_.c_str(), O_RDWR | O_CLOEXEC));
  std::string backupName;
  const FileDescriptor backup(target.get() < 0 ? -1 : createTemporary(backupName, kBackupMark));
  if (backup.get() < 0) {
    const IoStatus status = failure(std::strerror(errno));
    discard();
    return status;
  }
  struct stat old {};
  int error = ::fstat(target.get(), &old) != 0 ? errno : copyContents(target.get(), backup.get());
  // Space for the new data is taken before the first byte of the old is overwritten.
  const off_t size = ::lseek(fileno(stream_), 0, SEEK_END);
  if (!error && size > old.st_size) error = ::posix_fallocate(target.get(), 0, size);
  if (error) {
    (void)::ftruncate(target.get(), old.st_size);
    ::unlink(backupName.c_str());
    const IoStatus status = failure(std::strerror(error));
    discard();
    return status;
  }
  error = copyContents(fileno(stream_), target.get());
  discard();
  if (!error) {
    ::unlink(backupName.c_str());
    return {};
  }
  if (copyContents(backup.get(), target.get()) != 0)
    return failure(std::string(std::strerror(error)) + "; the old data is kept in " + detail::quoted(backupName));
  ::unlink(backupName.c_str());
  return failure(std::strerror(error));
}

}  // namespace Zal::io::detail
