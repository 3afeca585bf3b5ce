#pragma once
// The text the program writes for a presets document. QDomDocument::save escapes a value by
// replacing in place, which takes time in the square of the value's length, and builds the whole
// indented text before anyone can see its size; this writer makes the same text in one pass and
// stops at a limit.
#include <QByteArray>
#include <QDomDocument>

#include <optional>

namespace tarnwick::adjust {

// The document as QDomDocument::save writes it through a UTF-8 stream with an indentation of 3: an
// XML declaration naming UTF-8 in place of the document's own, then every node as parsed, an
// element on a line of its own indented by its depth unless a text stands beside it. One thing
// differs: a character XML lets no text hold as it is (a control character other than tab, line
// feed and carriage return, half of a surrogate pair alone, U+FFFE or U+FFFF), which a character
// reference in the file gave, is written as that reference again, so the file reads back as it was.
// None when the text takes more than `limit` bytes.
std::optional<QByteArray> presetDocumentText(const QDomDocument& document, qint64 limit);

}  // namespace tarnwick::adjust
