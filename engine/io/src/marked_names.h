#pragma once
// Names of the files the program makes beside a file it writes: the temporary that becomes the new
// file, and the copy of a hard-linked file's old data. Each is hidden, named after the file it
// serves, and ends in a random part and a check code over the whole name, so that a clean-up takes
// only files the program made: a user's file that merely looks alike fails the check.
#include <filesystem>
#include <string>

namespace Zal::io::detail {

// The marks between the served file's name and the random part.
inline constexpr const char* kTemporaryMark = ".zaltmp.";
inline constexpr const char* kKeptCopyMark = ".zalold.";

// Creates a new file beside `destination`, exclusively and for its owner only: "." + the
// destination's name (cut at a character boundary to fit the folder's name limit) + `mark` + random
// part and check code + `ending`. Answers the open descriptor and sets `path`, or -1 with errno set.
int createMarkedFile(const std::filesystem::path& destination, const char* mark, const std::string& ending,
                     std::string& path);

// Gives the file at `path` a second name of that form, beside `destination`, that no file had;
// answers it, or an empty text with errno set.
std::string linkUnderMarkedName(const std::string& path, const std::filesystem::path& destination, const char* mark);

// Whether `fileName` (without its folder) is a name that createMarkedFile gives with `mark`.
bool isMarkedName(const std::string& fileName, const char* mark);

}  // namespace Zal::io::detail
