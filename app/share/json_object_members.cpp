#include "json_object_members.h"

#include <QByteArrayList>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace tarnwick::share {
namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// Walks a text that has already parsed as one JSON object, from member to member.
class MemberScanner {
 public:
  explicit MemberScanner(const QByteArray& text) : m_text(text) {
    // The parser takes a byte order mark before the object.
    if (text.startsWith(kByteOrderMark)) m_at = int(sizeof kByteOrderMark) - 1;
  }

  int position() const { return m_at; }
  void skipSpace() {
    while (m_at < m_text.size() && isJsonSpace(m_text[m_at])) ++m_at;
  }
  // Moves past `c` after any white space; false when something else comes.
  bool take(char c) {
    skipSpace();
    if (m_at >= m_text.size() || m_text[m_at] != c) return false;
    ++m_at;
    return true;
  }
  // Moves past the string that starts here.
  void skipString() {
    for (++m_at; m_text[m_at] != '"'; ++m_at)
      if (m_text[m_at] == '\\') ++m_at;
    ++m_at;
  }
  // Moves past the value that starts here.
  void skipValue() {
    const char first = m_text[m_at];
    if (first == '"') return skipString();
    if (first != '{' && first != '[') {
      // A number or a literal runs to what follows it.
      while (m_at < m_text.size() && !isJsonSpace(m_text[m_at]) && m_text[m_at] != ',' && m_text[m_at] != '}')
        ++m_at;
      return;
    }
    int depth = 0;
    do {
      const char c = m_text[m_at];
      if (c == '"') {
        skipString();
        continue;
      }
      if (c == '{' || c == '[') ++depth;
      if (c == '}' || c == ']') --depth;
      ++m_at;
    } while (depth > 0);
  }

 private:
  const QByteArray& m_text;
  int m_at = 0;
};

// The texts of several JSON values, parsed in one pass as the elements of one array.
QJsonArray parseValues(const QByteArrayList& texts) {
  return QJsonDocument::fromJson('[' + texts.join(',') + ']').array();
}

// A value as JSON writes it compactly: the one element of an array, without the brackets.
QByteArray compactText(const QJsonValue& value) {
  const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
  return array.mid(1, array.size() - 2);
}

}  // namespace

std::optional<QList<JsonMember>> splitJsonObject(const QByteArray& text) {
  QJsonParseError error{};
  if (!QJsonDocument::fromJson(text, &error).isObject() || error.error != QJsonParseError::NoError)
    return std::nullopt;
  MemberScanner scan(text);
  scan.take('{');
  QByteArrayList names;
  QByteArrayList values;
  QList<JsonMember> members;
  while (!scan.take('}')) {
    scan.take(',');
    scan.skipSpace();
    const int nameStart = scan.position();
    scan.skipString();
    names << text.mid(nameStart, scan.position() - nameStart);
    scan.take(':');
    scan.skipSpace();
    const int valueStart = scan.position();
    scan.skipValue();
    values << text.mid(valueStart, scan.position() - valueStart);
    members.append({{}, {}, text.mid(nameStart, scan.position() - nameStart)});
  }
  const QJsonArray parsedNames = parseValues(names);
  const QJsonArray parsedValues = parseValues(values);
  // The walk and the parser agree on every valid text; anything else is no object to keep.
  if (parsedNames.size() != members.size() || parsedValues.size() != members.size()) return std::nullopt;
  for (int i = 0; i < members.size(); ++i) {
    members[i].name = parsedNames[i].toString();
    members[i].value = parsedValues[i];
  }
  return members;
}

JsonMember jsonMember(const QString& name, const QJsonValue& value) {
  return {name, value, compactText(name) + ':' + compactText(value)};
}

QByteArray joinJsonObject(const QList<JsonMember>& members) {
  QByteArrayList texts;
  for (const JsonMember& member : members) texts << member.text;
  return '{' + texts.join(',') + '}';
}

}  // namespace tarnwick::share
