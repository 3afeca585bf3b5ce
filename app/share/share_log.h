#pragma once
// The record of the last failed upload, kept for the user and for support.
#include <QString>

#include <string_view>

namespace tarnwick::share {

// Replaces the file at `path` by `reply`, whole or not at all. Every appearance of the access token
// in the reply (as sent, without its quotes, percent-encoded or JSON-escaped) is replaced by "***":
// the file never holds the token. A file that cannot be written is silently left as it was.
void writeShareLog(const QString& path, std::string_view reply, std::string_view accessToken);

// log.txt in the user's data folder of the program (made when missing).
QString shareLogPath();

}  // namespace tarnwick::share
