/*
 * Makes new files and hard links under hidden names beside a destination, and later recognises
 * those names from their text alone. Both makers share one retry loop, which builds a candidate
 * name and hands it to a callback that opens or links it; the errno the callback leaves decides
 * whether another name is tried. The check code is hashed over the name without the code itself,
 * so the recogniser cuts those characters out and hashes the rest. Building and recognising must
 * therefore agree on alphabet, lengths and order, or files already on disk are no longer
 * recognised.
 */
#include "marked_names.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <random>
#include <string_view>

namespace Zal::io::detail {

namespace {

constexpr std::string_view kAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr std::size_t kRandomPart = 6;
constexpr std::size_t kCheckPart = 6;
constexpr int kAttempts = 100;

// Six characters of the alphabet from a 64-bit FNV-1a hash of `text`: one name in about 5 * 10^10
// passes the check by chance.
std::string checkCode(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  std::string code;
  for (std::size_t i = 0; i < kCheckPart; ++i) {
    code += kAlphabet[hash % kAlphabet.size()];
    hash /= kAlphabet.size();
  }
  return code;
}

std::string randomPart() {
  std::random_device device;
  std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
  std::string part;
  for (std::size_t i = 0; i < kRandomPart; ++i) part += kAlphabet[pick(device)];
  return part;
}

// The destination's name, cut at a character boundary so that `reserved` more bytes fit within the
// folder's limit on names.
std::string fittedName(const std::filesystem::path& destination, std::size_t reserved) {
  const std::filesystem::path folder = destination.parent_path();
  // A bare file name has an empty parent path, so the current folder is asked. pathconf gives -1
  // on failure or when there is no limit; 255 then stands in.
  const long limit = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  const std::size_t longest = std::size_t(limit > 0 ? limit : 255);
  const std::size_t room = longest > reserved ? longest - reserved : 0;
  std::string name = destination.filename().string();
  // The cut may split a UTF-8 character, so trailing continuation bytes go first, then their lead
  // byte. A whole multi-byte character at the cut goes too: "abcéxy" with room for 5 bytes becomes
  // "abc".
  if (name.size() > room) {
    name.resize(room);
    while (!name.empty() && (static_cast<unsigned char>(name.back()) & 0xC0) == 0x80) name.pop_back();
    if (!name.empty() && static_cast<unsigned char>(name.back()) >= 0xC0) name.pop_back();
  }
  return name;
}

// Tries fresh names of the marked form until `make` stops failing with EEXIST; the name made, or an
// empty text with errno set.
template <class Make>
std::string makeUnderMarkedName(const std::filesystem::path& destination, const char* mark, const std::string& ending,
                                Make make) {
  // With the mark ".zaltmp." and no ending this is 8 + 6 + 6 = 20; the leading dot makes 21,
  // leaving 234 of 255 bytes for the destination's name.
  const std::size_t tail = std::strlen(mark) + kRandomPart + kCheckPart + ending.size();
  const std::string head = "." + fittedName(destination, 1 + tail) + mark;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::string random = randomPart();
    const std::string candidate =
        (destination.parent_path() / (head + random + checkCode(head + random + ending) + ending)).string();
    if (make(candidate)) return candidate;
    // Only a taken name is worth another try; an error such as a missing folder would recur with
    // each name.
    if (errno != EEXIST) return {};
  }
  errno = EEXIST;
  return {};
}

}  // namespace

int createMarkedFile(const std::filesystem::path& destination, const char* mark, const std::string& ending,
                     std::string& path) {
  int fd = -1;
  path = makeUnderMarkedName(destination, mark, ending, [&fd](const std::string& candidate) {
    fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    return fd >= 0;
  });
  return fd;
}

std::string linkUnderMarkedName(const std::string& path, const std::filesystem::path& destination, const char* mark) {
  return makeUnderMarkedName(destination, mark, "", [&path](const std::string& candidate) {
    return ::link(path.c_str(), candidate.c_str()) == 0;
  });
}

bool isMarkedName(const std::string& fileName, const char* mark) {
  // The last occurrence counts, since the destination's own name may contain the mark.
  const std::size_t at = fileName.rfind(mark);
  if (fileName.empty() || fileName.front() != '.' || at == std::string::npos || at == 0) return false;
  const std::size_t checkAt = at + std::strlen(mark) + kRandomPart;
  // Keeps the substr and compare below within the name; whatever follows the code is the ending,
  // which is hashed too.
  if (fileName.size() < checkAt + kCheckPart) return false;
  const std::string withoutCheck = fileName.substr(0, checkAt) + fileName.substr(checkAt + kCheckPart);
  return fileName.compare(checkAt, kCheckPart, checkCode(withoutCheck)) == 0;
}

}  // namespace Zal::io::detail
