#include "write_through.h"

#include "marked_names.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace Zal::io::detail {

namespace {

namespace fs = std::filesystem;

constexpr std::time_t kStaleSeconds = 24 * 60 * 60;
constexpr char kFooterMark[8] = {'Z', 'a', 'l', 'K', 'e', 'p', 't', '1'};
constexpr std::uint64_t kLongestName = 4096;

// What follows the old data in a kept copy: the file's name, then this.
struct KeptCopyFooter {
  char mark[8];
  std::uint64_t dataSize;
  std::uint64_t device;
  std::uint64_t inode;
  std::uint64_t nameSize;
};

int writeAt(int fd, const void* data, std::size_t size, off_t offset) {
  const char* bytes = static_cast<const char*>(data);
  for (std::size_t put = 0; put < size;) {
    const ssize_t n = ::pwrite(fd, bytes + put, size - put, offset + off_t(put));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    put += std::size_t(n);
  }
  return 0;
}

// Copies the first `size` bytes of `from` (all when negative) to the start of `to`; sets `copied`.
int copyBytes(int from, int to, off_t size, off_t& copied) {
  std::vector<char> buffer(1 << 20);
  copied = 0;
  while (size < 0 || copied < size) {
    const std::size_t want = size < 0 ? buffer.size() : std::size_t(std::min<off_t>(off_t(buffer.size()), size - copied));
    const ssize_t got = ::pread(from, buffer.data(), want, copied);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) return size < 0 ? 0 : EIO;
    if (const int error = writeAt(to, buffer.data(), std::size_t(got), copied)) return error;
    copied += got;
  }
  return 0;
}

int keepOldData(int target, const struct stat& old, int kept, const std::string& name) {
  off_t copied = 0;
  if (const int error = copyBytes(target, kept, old.st_size, copied)) return error;
  KeptCopyFooter footer{};
  std::memcpy(footer.mark, kFooterMark, sizeof footer.mark);
  footer.dataSize = std::uint64_t(old.st_size);
  footer.device = std::uint64_t(old.st_dev);
  footer.inode = std::uint64_t(old.st_ino);
  footer.nameSize = name.size();
  if (const int error = writeAt(kept, name.data(), name.size(), old.st_size)) return error;
  if (const int error = writeAt(kept, &footer, sizeof footer, old.st_size + off_t(name.size()))) return error;
  return ::fsync(kept) != 0 ? errno : 0;
}

bool readFooter(int kept, off_t size, KeptCopyFooter& footer, std::string& name) {
  if (size < off_t(sizeof footer) || ::pread(kept, &footer, sizeof footer, size - off_t(sizeof footer)) != off_t(sizeof footer))
    return false;
  if (std::memcmp(footer.mark, kFooterMark, sizeof footer.mark) != 0 || footer.nameSize == 0 ||
      footer.nameSize > kLongestName || footer.dataSize + footer.nameSize + sizeof footer != std::uint64_t(size))
    return false;
  name.resize(footer.nameSize);
  if (::pread(kept, name.data(), name.size(), off_t(footer.dataSize)) != off_t(name.size())) return false;
  return name != "." && name != ".." && name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

struct Record {
  std::mutex mutex;
  std::string folder;
};

Record& record() {
  static Record instance;
  return instance;
}

fs::path recordEntry(const std::string& folder, const std::string& keptCopy) {
  char name[32];
  std::snprintf(name, sizeof name, "%016zx.kept", std::hash<std::string>()(keptCopy));
  return fs::path(folder) / name;
}

std::string absolutePath(const fs::path& path) {
  std::error_code error;
  const fs::path result = fs::absolute(path, error);
  return error ? path.string() : result.string();
}

void noteKeptCopy(const std::string& keptCopy) {
  Record& r = record();
  std::lock_guard lock(r.mutex);
  if (r.folder.empty()) return;
  std::error_code error;
  fs::create_directories(r.folder, error);
  const fs::path entry = recordEntry(r.folder, keptCopy);
  ::unlink(entry.c_str());
  if (::symlink(keptCopy.c_str(), entry.c_str()) == 0) syncFolder(entry);
}

void forgetKeptCopy(const std::string& keptCopy) {
  Record& r = record();
  std::lock_guard lock(r.mutex);
  if (!r.folder.empty()) ::unlink(recordEntry(r.folder, keptCopy).c_str());
}

enum class Restore { Pending, Settled };

// Puts the old data of the kept copy at `path` back into its file. Pending while a save holds the
// copy or the data could not be written; settled once restored, or when there is nothing to do.
Restore restoreKeptCopy(const fs::path& path) {
  const FileDescriptor kept(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (kept.get() < 0) return Restore::Settled;
  if (::flock(kept.get(), LOCK_EX | LOCK_NB) != 0) return Restore::Pending;
  struct stat own {};
  // Unlinked by a save that finished while this opened it, or another user's.
  if (::fstat(kept.get(), &own) != 0 || own.st_nlink == 0 || !S_ISREG(own.st_mode) || own.st_uid != ::geteuid())
    return Restore::Settled;
  KeptCopyFooter footer{};
  std::string name;
  // Copies take their name only once complete: this one is damaged, and is left as it is.
  if (!readFooter(kept.get(), own.st_size, footer, name)) return Restore::Settled;
  const FileDescriptor target(::open((path.parent_path() / name).c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
  struct stat now {};
  // A file removed or replaced since is left as it is, and the copy stays for the user.
  if (target.get() < 0 || ::fstat(target.get(), &now) != 0 || std::uint64_t(now.st_dev) != footer.device ||
      std::uint64_t(now.st_ino) != footer.inode)
    return Restore::Settled;
  if (copyContents(kept.get(), target.get(), off_t(footer.dataSize)) != 0) return Restore::Pending;
  ::unlink(path.c_str());
  syncFolder(path);
  return Restore::Settled;
}

bool isStaleTemporary(const fs::path& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid() &&
         std::time(nullptr) - status.st_mtime > kStaleSeconds;
}

}  // namespace

void FileDescriptor::reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

int FileDescriptor::close() {
  const int fd = std::exchange(fd_, -1);
  return fd >= 0 && ::close(fd) != 0 ? errno : 0;
}

int copyContents(int from, int to, off_t size) {
  off_t copied = 0;
  if (const int error = copyBytes(from, to, size, copied)) return error;
  return ::ftruncate(to, copied) != 0 || ::fsync(to) != 0 ? errno : 0;
}

void syncFolder(const fs::path& file) {
  const fs::path folder = file.parent_path();
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

WriteThroughResult writeThrough(const std::string& destination, int data) {
  const FileDescriptor target(::open(destination.c_str(), O_RDWR | O_CLOEXEC));
  struct stat old {};
  if (target.get() < 0 || ::fstat(target.get(), &old) != 0) return {errno, {}};
  // The copy is made under a temporary's name and takes its own only once complete, so that a
  // clean-up never meets a copy in the making.
  std::string scratch;
  const FileDescriptor kept(createMarkedFile(destination, kTemporaryMark, "", scratch));
  if (kept.get() < 0) return {errno, {}};
  // Held until the copy is gone, so that no clean-up puts it back while this save runs.
  ::flock(kept.get(), LOCK_EX);
  int error = keepOldData(target.get(), old, kept.get(), fs::path(destination).filename().string());
  const std::string keptPath = error ? std::string() : linkUnderMarkedName(scratch, destination, kKeptCopyMark);
  if (!error && keptPath.empty()) error = errno;
  ::unlink(scratch.c_str());
  if (error) return {error, {}};
  const std::string keptCopy = absolutePath(keptPath);
  noteKeptCopy(keptCopy);
  syncFolder(destination);
  // Space for the new data is taken before the first byte of the old is overwritten.
  const off_t size = ::lseek(data, 0, SEEK_END);
  if (size < 0) error = errno;
  else if (size > old.st_size) error = ::posix_fallocate(target.get(), 0, size);
  if (!error) error = copyContents(data, target.get());
  if (error && copyContents(kept.get(), target.get(), old.st_size) != 0) return {error, keptPath};
  ::unlink(keptPath.c_str());
  forgetKeptCopy(keptCopy);
  return {error, {}};
}

void clearLeftovers(const fs::path& folder) {
  std::error_code error;
  for (fs::directory_iterator it(folder.empty() ? "." : folder, error), end; !error && it != end; it.increment(error)) {
    const fs::path& path = it->path();
    const std::string name = path.filename().string();
    if (isMarkedName(name, kKeptCopyMark)) {
      if (restoreKeptCopy(path) == Restore::Settled) forgetKeptCopy(absolutePath(path));
    } else if (isMarkedName(name, kTemporaryMark) && isStaleTemporary(path)) {
      ::unlink(path.c_str());
    }
  }
}

void setKeptCopyRecord(const std::string& folder) {
  Record& r = record();
  std::lock_guard lock(r.mutex);
  r.folder = folder;
}

void restoreRecordedCopies() {
  std::string folder;
  {
    Record& r = record();
    std::lock_guard lock(r.mutex);
    folder = r.folder;
  }
  if (folder.empty()) return;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code unreadable;
    const fs::path keptCopy = fs::read_symlink(it->path(), unreadable);
    // Only copies of ours are ever touched; anything else in the record is dropped.
    if (unreadable || !isMarkedName(keptCopy.filename().string(), kKeptCopyMark) ||
        restoreKeptCopy(keptCopy) == Restore::Settled)
      ::unlink(it->path().c_str());
  }
}

}  // namespace Zal::io::detail
