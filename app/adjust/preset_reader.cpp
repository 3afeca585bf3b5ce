#include "preset_reader.h"

#include "preset_markup.h"

#include <QStringView>
#include <QTextCodec>

#include <initializer_list>
#include <memory>

namespace tarnwick::adjust {
namespace {

constexpr int kUtf8 = 106;
// The parser reads the encoding's name from the first bytes it takes from a file.
constexpr int kDeclarationBytes = 1024;

// The codec of the parser's first reading, by the first bytes: UTF-32 or UTF-16 with a byte order
// mark, UTF-32 or UTF-16 without one by the zero bytes beside "<", else UTF-8.
const QTextCodec* firstCodec(const QByteArray& bytes) {
  const auto starts = [&](std::initializer_list<int> start) {
    int i = 0;
    for (const int b : start)
      if (i >= bytes.size() || uchar(bytes[i++]) != b) return false;
    return true;
  };
  const struct {
    std::initializer_list<int> start;
    int mib;
  } kStarts[] = {{{0, 0, 0xFE, 0xFF}, 1017}, {{0xFF, 0xFE, 0, 0}, 1017}, {{'<', 0, 0, 0}, 1019},
                 {{0, 0, 0, '<'}, 1018},     {{0xFE, 0xFF}, 1015},       {{0xFF, 0xFE}, 1015},
                 {{'<', 0}, 1014},           {{0, '<'}, 1013}};
  for (const auto& s : kStarts)
    if (starts(s.start)) return QTextCodec::codecForMib(s.mib);
  return QTextCodec::codecForMib(kUtf8);
}

QString decoded(const QTextCodec* codec, const QByteArray& bytes) {
  const std::unique_ptr<QTextDecoder> decoder(codec->makeDecoder());
  return decoder->toUnicode(bytes);
}

// The encoding an XML declaration at the start of the text names: what stands between the first
// two quotes after "encoding", all before the first ">".
QByteArray declaredEncoding(QStringView text) {
  if (!text.startsWith(QLatin1String("<?xml"))) return {};
  const qsizetype end = text.indexOf(QLatin1Char('>'));
  const qsizetype name = end < 0 ? -1 : text.left(end).indexOf(QLatin1String("encoding"));
  if (name < 0) return {};
  const auto isQuote = [](QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); };
  qsizetype open = name;
  while (open < end && !isQuote(text[open])) ++open;
  qsizetype close = open + 1;
  while (close < end && !isQuote(text[close])) ++close;
  return open < end ? text.mid(open + 1, close - open - 1).toLatin1() : QByteArray();
}

const QTextCodec* parsersCodec(const QByteArray& bytes) {
  const QTextCodec* const first = firstCodec(bytes);
  const QByteArray declared = declaredEncoding(decoded(first, bytes.left(kDeclarationBytes)));
  const QTextCodec* const named = declared.isEmpty() ? nullptr : QTextCodec::codecForName(declared);
  return named ? named : first;
}

}  // namespace

QDomDocument parsedPresetText(const QByteArray& bytes) {
  QDomDocument document;
  const QTextCodec* const codec = parsersCodec(bytes);
  bool parsed = false;
  if (codec->mibEnum() == kUtf8) {
    // Every byte of the text beyond ASCII, valid UTF-8 or not, becomes a character beyond ASCII:
    // the markup is where the bytes show it. The parser drops a byte order mark.
    std::string_view text(bytes.constData(), std::size_t(bytes.size()));
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    parsed = isPresetMarkup(text) && document.setContent(bytes);
  } else {
    // The parser's own decoding would follow the declared encoding again.
    const QString text = decoded(codec, bytes);
    parsed = isPresetMarkup(text) && document.setContent(text);
  }
  return parsed ? document : QDomDocument();
}

}  // namespace tarnwick::adjust
