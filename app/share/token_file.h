#pragma once
// Access tokens in a file of the user's own, readable and writable by its owner alone (mode
// 0600). It is saved as the program saves pictures: a symbolic link is followed and stays, a file
// with several hard links stays one file. It is read up to kMaxTokenFileBytes and never written
// larger; a file that is there but cannot be read is never written over. A token is a member whose
// value is a text; a rewrite keeps every other member, and every token it does not change, exactly
// as the file wrote it.
#include <QList>
#include <QMap>
#include <QString>

#include "json_object_members.h"

namespace tarnwick::share {

// The most the file is read, and so written: the tokens of every network with their JSON.
inline constexpr qint64 kMaxTokenFileBytes = 1024 * 1024;

struct TokenFileContents {
  enum class State {
    Missing,     // no file: none is stored, and a store may make it
    Read,        // the file's members (none for a file that is empty or white space alone)
    TooLarge,    // larger than kMaxTokenFileBytes
    Damaged,     // not a JSON object
    Unreadable,  // not a regular file of this user, or the system refused to read it
  };
  State state = State::Missing;
  // Every member in the file's order, as the file writes it.
  QList<JsonMember> members;

  // The tokens by settings key; of two members with one name, the later counts.
  QMap<QString, QString> tokens() const;
  // Gives `key` the token in place of its first member (further ones of that name go), or as a
  // new last member.
  void setToken(const QString& key, const QString& token);
  // Removes the tokens of that name; false when there was none.
  bool removeToken(const QString& key);
  // False when the file is there but cannot be read: it must not be written over.
  bool writable() const { return state == State::Missing || state == State::Read; }
};

// The file's members, or why it cannot be read. A file that others could read is closed to them
// again.
TokenFileContents loadTokenFile(const QString& path);

// The tokens alone: empty when the file is missing or cannot be read.
QMap<QString, QString> readTokenFile(const QString& path);

enum class TokenFileWrite {
  Written,
  TooLarge,  // the members with their JSON are more than kMaxTokenFileBytes; nothing was written
  Failed,    // the file could not be written; the old one is intact
};

// Writes the members in place of what the file holds.
TokenFileWrite writeTokenFile(const QString& path, const QList<JsonMember>& members);

}  // namespace tarnwick::share
