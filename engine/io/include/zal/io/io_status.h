#pragma once
// Outcome of a file operation of the engine's image input and output.
#include <string>

namespace Zal::io {

// Negative codes of the image input and output; 0 is success.
enum ErrorCode : int {
  kOk = 0,
  kInvalidArgument = -1,   // empty path, empty image, unsupported pixel layout
  kFileNotFound = -2,      // missing, not a regular file, or not readable
  kUnsupportedFormat = -3, // a kind of file that is not read or written here
  kDecodeFailed = -4,      // empty, truncated or damaged file
  kSizeMismatch = -5,      // the files of one set differ in size
  kCancelled = -6,         // the caller asked to stop
  kWriteFailed = -7,       // the output file could not be written
};

struct IoStatus {
  int code = kOk;
  std::string message;  // English text naming the file when something went wrong

  bool ok() const { return code >= 0; }
};

}  // namespace Zal::io
