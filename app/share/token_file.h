#pragma once
// Access tokens in a file of the user's own, readable and writable by its owner alone (mode
// 0600). It is saved as the program saves pictures: a symbolic link is followed and stays, a file
// with several hard links stays one file. It is read up to kMaxTokenFileBytes and never written
// larger; a file that is there but cannot be read is never written over.
#include <QMap>
#include <QString>

namespace tarnwick::share {

// The most the file is read, and so written: the tokens of every network with their JSON.
inline constexpr qint64 kMaxTokenFileBytes = 1024 * 1024;

struct TokenFileContents {
  enum class State {
    Missing,     // no file: none is stored, and a store may make it
    Read,        // the file's tokens (none for an empty file)
    TooLarge,    // larger than kMaxTokenFileBytes
    Damaged,     // not a JSON object
    Unreadable,  // not a regular file of this user, or the system refused to read it
  };
  State state = State::Missing;
  QMap<QString, QString> tokens;
  // False when the file is there but cannot be read: it must not be written over.
  bool writable() const { return state == State::Missing || state == State::Read; }
};

// The file's tokens by settings key, or why it cannot be read. A file that others could read is
// closed to them again.
TokenFileContents loadTokenFile(const QString& path);

// The tokens alone: empty when the file is missing or cannot be read.
QMap<QString, QString> readTokenFile(const QString& path);

enum class TokenFileWrite {
  Written,
  TooLarge,  // the tokens with their JSON are more than kMaxTokenFileBytes; nothing was written
  Failed,    // the file could not be written; the old one is intact
};

// Writes all `tokens` in place of what the file holds.
TokenFileWrite writeTokenFile(const QString& path, const QMap<QString, QString>& tokens);

}  // namespace tarnwick::share
