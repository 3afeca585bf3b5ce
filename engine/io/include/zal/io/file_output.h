#pragma once
// Writing whole files safely, for the engine's pictures and the program's own files alike: the
// new contents replace the old only once they are completely on disk, and a failed write (a full
// disk) leaves the old file byte for byte as it was.
#include "zal/io/io_status.h"

#include <string>
#include <string_view>

namespace Zal::io {

// Replaces the file at `path` by `bytes` as image saves replace pictures: symbolic links are
// followed, a read-only file is refused, a file with several hard links is written through and
// stays one file. kWriteFailed with a text naming the file when anything fails.
IoStatus writeWholeFile(const std::string& path, std::string_view bytes);

// A hidden name beside `path` that no file has, ending like `path`, for writing a file that is
// moved to `path` afterwards; the leftover of a process killed in between is removed by a later
// save into that folder once it is a day old. Empty when the folder cannot be written.
std::string hiddenNameBeside(const std::string& path);

// The folder where saves into files with several hard links note the copy of the old data they
// keep while they write; empty (the default) for none.
void setInterruptedSaveRecord(const std::string& folder);

// Puts the old data back into every file whose write-through a killed process left unfinished
// and noted in the record folder, so that each is whole again. For the program's start.
void restoreInterruptedSaves();

}  // namespace Zal::io
