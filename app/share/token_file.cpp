/*
 * Loads, edits and saves a JSON object of tokens as a list of members. A caller loads the
 * contents, changes them with setToken or removeToken, and hands the members to writeTokenFile;
 * writable() has to be asked in between, since the write itself does not look at why a load
 * failed. Both directions check the opened file's type, owner and mode through its descriptor, so
 * the checks apply to the very file that was opened.
 */
#include "token_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <optional>
#include <string_view>

#include "zal/io/file_output.h"

namespace tarnwick::share {
namespace {

// Closes the descriptor on every way out of a function. It cannot be copied, as two owners would
// close the same number twice.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

 private:
  int fd_;
};

// The file this user alone may read, made empty when there is none yet: the save keeps the mode
// of the file it writes into. False for a file of another user or no regular file.
bool privateFileExists(const QByteArray& path) {
  // O_NONBLOCK keeps the open from hanging on a named pipe that nobody reads.
  const Descriptor file(::open(path.constData(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, S_IRUSR | S_IWUSR));
  struct stat status {};
  if (!file.valid() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
      status.st_uid != ::getuid())
    return false;
  // Mode 0644 & 077 is 044, so group and others still have access and the mode is set to 0600;
  // 0600 & 077 is 0 and nothing is changed. If the mode cannot be set, no token is written.
  return (status.st_mode & 077) == 0 || ::fchmod(file.get(), S_IRUSR | S_IWUSR) == 0;
}

}  // namespace

TokenFileContents loadTokenFile(const QString& path) {
  using State = TokenFileContents::State;
  const Descriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!file.valid()) return {errno == ENOENT ? State::Missing : State::Unreadable, {}};
  struct stat status {};
  if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::getuid())
    return {State::Unreadable, {}};
  if (status.st_size > kMaxTokenFileBytes) return {State::TooLarge, {}};
  if ((status.st_mode & 077) != 0) ::fchmod(file.get(), S_IRUSR | S_IWUSR);
  QByteArray data(qsizetype(status.st_size), Qt::Uninitialized);
  qint64 read = 0;
  // One read may return fewer bytes than asked for, or be interrupted by a signal. A 0 means the
  // file shrank after fstat; the truncate below then drops the uninitialized rest.
  while (read < data.size()) {
    const ssize_t n = ::read(file.get(), data.data() + read, size_t(data.size() - read));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {State::Unreadable, {}};
    if (n == 0) break;
    read += n;
  }
  data.truncate(qsizetype(read));
  // An empty file is the one a first store makes before it writes; white space alone holds no more.
  if (std::all_of(data.cbegin(), data.cend(), isJsonSpace)) return {State::Read, {}};
  std::optional<QList<JsonMember>> members = splitJsonObject(data);
  if (!members) return {State::Damaged, {}};
  return {State::Read, std::move(*members)};
}

QMap<QString, QString> TokenFileContents::tokens() const {
  QMap<QString, QString> tokens;
  for (const JsonMember& member : members) {
    // A later member that is not a text cancels an earlier token: {"a":"x","a":1} gives no token
    // for a.
    if (member.value.isString())
      tokens.insert(member.name, member.value.toString());
    else
      tokens.remove(member.name);
  }
  return tokens;
}

void TokenFileContents::setToken(const QString& key, const QString& token) {
  const auto named = [&key](const JsonMember& member) { return member.name == key; };
  const auto first = std::find_if(members.begin(), members.end(), named);
  if (first == members.end()) {
    members.append(jsonMember(key, token));
    return;
  }
  *first = jsonMember(key, token);
  // Setting a in the members a, b, a leaves the new a followed by b.
  members.erase(std::remove_if(std::next(first), members.end(), named), members.end());
}

bool TokenFileContents::removeToken(const QString& key) {
  // Members of that name whose value is not a text are no tokens and stay.
  const auto kept = std::remove_if(members.begin(), members.end(), [&key](const JsonMember& member) {
    return member.name == key && member.value.isString();
  });
  if (kept == members.end()) return false;
  members.erase(kept, members.end());
  return true;
}

QMap<QString, QString> readTokenFile(const QString& path) { return loadTokenFile(path).tokens(); }

TokenFileWrite writeTokenFile(const QString& path, const QList<JsonMember>& members) {
  const QByteArray text = joinJsonObject(members);
  // A larger file would read as no tokens at all.
  if (text.size() > kMaxTokenFileBytes) return TokenFileWrite::TooLarge;
  const QByteArray target = QFile::encodeName(path);
  // Comes after the size check, because it may create the file, and before the write, so that the
  // tokens never land in a file others can read.
  if (!privateFileExists(target)) return TokenFileWrite::Failed;
  return Zal::io::writeWholeFile(target.toStdString(), std::string_view(text.constData(), text.size())).ok()
             ? TokenFileWrite::Written
             : TokenFileWrite::Failed;
}

}  // namespace tarnwick::share
