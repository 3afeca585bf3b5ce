/*
 * Turns away input paths that do not lead to a readable, non-empty regular file, with a message
 * for each cause, and supplies the quoting of paths in messages.
 */
#include "input_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace Zal::io::detail {

std::string quoted(const std::string& path) { return "'" + path + "'"; }

IoStatus checkInputFile(const std::string& path) {
  namespace fs = std::filesystem;
  if (path.empty()) return {kInvalidArgument, "No image file was given."};
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  // A status that could not be found out counts as missing too.
  if (!fs::exists(status)) return {kFileNotFound, "Image file " + quoted(path) + " does not exist."};
  if (!fs::is_regular_file(status)) return {kFileNotFound, quoted(path) + " is not a file."};
  if (fs::file_size(path, error) == 0 && !error) return {kDecodeFailed, "Image file " + quoted(path) + " is empty."};
  // Opening shows whether this process may read the file, which its status does not tell.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {kFileNotFound, "Image file " + quoted(path) + " cannot be read: " + std::strerror(errno) + "."};
  ::close(fd);
  return {};
}

}  // namespace Zal::io::detail
