#pragma once
// The members of a JSON object's text, each kept exactly as the text writes it, so that a file can
// be written again with the members it does not change byte for byte as they were: a number keeps
// its digits (a parser would round 12345678901234567891 or write 1.0 as 1), an object its spacing.
#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

namespace tarnwick::share {

struct JsonMember {
  QString name;
  QJsonValue value;
  // "name": value, from the name's opening quote to the value's last character.
  QByteArray text;
};

// The top-level members in the text's order, duplicates included; nothing when the text is not one
// JSON object (an optional UTF-8 byte order mark and white space around it aside).
std::optional<QList<JsonMember>> splitJsonObject(const QByteArray& text);

// A member of that name and value as JSON writes it compactly.
JsonMember jsonMember(const QString& name, const QJsonValue& value);

// The members' texts as one object: {member,member}.
QByteArray joinJsonObject(const QList<JsonMember>& members);

// True for the four characters JSON counts as white space.
constexpr bool isJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace tarnwick::share
