#pragma once
// File names as the program passes them (text, lists joined by ';') and as the file system and
// the image input and output take them.
#include <QString>

#include <string>
#include <vector>

namespace Zal::detail {

std::string localFileName(const QString& path);

// The files of a ';'-joined list, in order, without empty parts.
std::vector<std::string> localFileNames(const QString& joined);

}  // namespace Zal::detail
