#pragma once
// Putting a batch output file in place without replacing a file that appeared meanwhile.
#include <QString>

#include <functional>

namespace Zal {

// Has `write` create the file `path` and gives its outcome. With `replace` set it writes to
// `path` itself; otherwise it writes to a fresh hidden name in the same folder (ending like `path`,
// so that the format stays the same) and moves that into place only while `path` does not exist,
// so an existing file is never replaced. Nothing is left under the hidden name.
bool writeOutputFile(const QString& path, bool replace, const std::function<bool(const QString& writePath)>& write);

}  // namespace Zal
