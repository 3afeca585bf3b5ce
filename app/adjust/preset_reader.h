#pragma once
// The parse of a presets file's bytes, once the check before it (isPresetMarkup) has read the
// characters the parser will meet. The parser takes the encoding from a byte order mark and from
// the file's XML declaration, and Qt's codecs include ones (UTF-7) in which markup is not written
// in ASCII, so the check cannot read the bytes as they are unless the parser reads them in UTF-8.
#include <QByteArray>
#include <QDomDocument>

namespace tarnwick::adjust {

// The document the bytes hold, or a null one when its text is beyond the limits or not
// well-formed XML. The encoding is the one QDomDocument::setContent finds in bytes: UTF-32 or
// UTF-16 by a byte order mark or by the zero bytes around a first "<", else UTF-8; then the one the
// XML declaration names (`encoding="..."` before the first ">" of a text starting with "<?xml", in
// the first kilobyte) when Qt has a codec of that name. A text the parser reads in UTF-8 is checked
// and parsed as its bytes, as the program writes it; any other is decoded once, and the parser is
// handed the characters the check read.
QDomDocument parsedPresetText(const QByteArray& bytes);

}  // namespace tarnwick::adjust
