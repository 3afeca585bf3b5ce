#include "preset_file.h"

#include "preset_format.h"
#include "preset_markup.h"
#include "preset_reader.h"
#include "preset_writer.h"

#include "zal/io/file_output.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace tarnwick::adjust {
namespace {

namespace format = preset_format;

QString latin1(std::string_view name) { return QString::fromLatin1(name.data(), int(name.size())); }

const QString kRoot = latin1(format::kRoot);
const QString kContainer = latin1(format::kContainer);
const QString kPrefix = latin1(format::kPresetPrefix);
const QString kCurve = latin1(format::kCurve);
const QString kPointPrefix = latin1(format::kPointPrefix);

QString pointName(int i, char axis) { return kPointPrefix + QString::number(i) + '_' + QChar(axis); }

// A whole number with optional sign and surrounding white space; anything else is 0.
int numberIn(const QDomElement& element) {
  const QDomNode first = element.firstChild();
  if (!first.isText()) return 0;
  bool ok = false;
  const int value = first.nodeValue().trimmed().toInt(&ok, 10);
  return ok ? value : 0;
}

// The parsed file and its preset container.
struct SDocument {
  QDomDocument document;
  QDomElement container;
};

// The text last read or written and its document (null when the text is unreadable), so that an
// unchanged file is not parsed again.
struct SParsed {
  QString path;
  QByteArray text;
  QDomDocument document;
};

SParsed& lastParsed() {
  static SParsed parsed;
  return parsed;
}

int parses = 0;

std::string_view view(const QByteArray& bytes) {
  return std::string_view(bytes.constData(), std::size_t(bytes.size()));
}

// Whether the rest of the file is the text, read a piece at a time: the file is not held whole a
// second time beside its text and document.
bool holds(QFile& file, const QByteArray& text) {
  constexpr int kPiece = 1 << 16;
  if (file.size() != text.size()) return false;
  for (int at = 0; at < text.size(); at += kPiece)
    if (view(file.read(kPiece)) != view(text).substr(std::size_t(at), kPiece)) return false;
  return file.read(1).isEmpty();
}

CPresetFile::Outcome load(const QString& path, SDocument& out) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return CPresetFile::Outcome::CannotOpen;
  if (file.size() > CPresetFile::kMaxFileBytes) return CPresetFile::Outcome::Unreadable;
  SParsed& last = lastParsed();
  if (last.path != path || !holds(file, last.text)) {
    if (!file.seek(0)) return CPresetFile::Outcome::CannotOpen;
    const QByteArray text = file.read(CPresetFile::kMaxFileBytes + 1);
    if (text.size() > CPresetFile::kMaxFileBytes) return CPresetFile::Outcome::Unreadable;
    ++parses;
    // The old document goes before the new one is parsed: two at the limits would double the peak.
    last = {};
    last = {path, text, parsedPresetText(text)};
  }
  if (last.document.isNull()) return CPresetFile::Outcome::Unreadable;
  // Shared with the cache: a change made to it is either written, and so becomes the file's text,
  // or forgotten with the cache.
  out.document = last.document;
  out.container = out.document.firstChildElement(kRoot).firstChildElement(kContainer);
  return out.container.isNull() ? CPresetFile::Outcome::Unreadable : CPresetFile::Outcome::Done;
}

bool writeWhole(const QString& path, const QByteArray& bytes) {
  return Zal::io::writeWholeFile(QFile::encodeName(path).toStdString(), std::string_view(bytes.constData(), bytes.size()))
      .ok();
}

CPresetFile::Outcome save(const QString& path, const QDomDocument& document) {
  SParsed& last = lastParsed();
  // The document holds a change the file does not; and the text last read goes before the new one
  // is made, so that the peak holds one text.
  last = {};
  const std::optional<QByteArray> text = presetDocumentText(document, CPresetFile::kMaxFileBytes);
  // Never a file the program would not read back.
  const bool tooLarge = !text || !isPresetMarkup(view(*text));
  if (tooLarge || !writeWhole(path, *text))
    return tooLarge ? CPresetFile::Outcome::TooLarge : CPresetFile::Outcome::WriteFailed;
  last = {path, *text, document};
  return CPresetFile::Outcome::Done;
}

// The first child element of each name that `wanted` takes, found in one pass: a lookup for each
// value or curve point would take time in proportion to their number times the element's children,
// and names of other elements would take memory for nothing.
template <typename Wanted>
QHash<QString, QDomElement> firstOfEachName(const QDomElement& parent, Wanted wanted) {
  QHash<QString, QDomElement> first;
  for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
    if (wanted(e.tagName()) && !first.contains(e.tagName())) first.insert(e.tagName(), e);
  return first;
}

// A preset's parts: its values and its curve.
bool isPart(const QString& name) {
  static const QSet<QString> parts = [] {
    QSet<QString> names{kCurve};
    for (const format::SValueElement& v : format::kValueElements) names << latin1(v.name);
    return names;
  }();
  return parts.contains(name);
}

// The presets are the container's elements with the prefix, whatever follows it; comments and
// other elements are not.
QDomElement findPreset(const QDomElement& container, const QString& name) {
  return container.firstChildElement(kPrefix + name);
}

QDomElement presetElement(QDomDocument& document, const QString& name, const SPreset& preset) {
  QDomElement element = document.createElement(kPrefix + name);
  const auto append = [&](QDomElement parent, const QString& tag, int value) {
    QDomElement child = document.createElement(tag);
    child.appendChild(document.createTextNode(QString::number(value)));
    parent.appendChild(child);
  };
  for (const format::SValueElement& v : format::kValueElements) append(element, latin1(v.name), preset.values[v.id]);
  QDomElement curve = document.createElement(kCurve);
  for (int i = 0; i < preset.curve.size(); ++i) {
    append(curve, pointName(i, 'X'), preset.curve[i].x());
    append(curve, pointName(i, 'Y'), preset.curve[i].y());
  }
  element.appendChild(curve);
  return element;
}

}  // namespace

int CPresetFile::parseCount() { return parses; }

bool CPresetFile::isValidName(const QString& name) {
  // Characters beyond Latin-1 become '?', which no name holds.
  const QByteArray bytes = name.toLatin1();
  return format::isPresetName(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

bool CPresetFile::seed(const QString& shippedPath, const QString& userPath) {
  if (QFileInfo::exists(userPath)) return true;
  if (!QFileInfo::exists(shippedPath) || !QDir().mkpath(QFileInfo(userPath).path())) return false;
  // Written whole or not at all, so no half copy is ever taken for the user's file.
  QFile shipped(shippedPath);
  return shipped.open(QIODevice::ReadOnly) && writeWhole(userPath, shipped.readAll());
}

QStringList CPresetFile::names() const {
  QStringList names;
  readNames(names);
  return names;
}

CPresetFile::Outcome CPresetFile::readNames(QStringList& names) const {
  names.clear();
  SDocument d;
  if (const Outcome loaded = load(m_path, d); loaded != Outcome::Done) return loaded;
  for (QDomElement e = d.container.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
    if (e.tagName().startsWith(kPrefix)) names << e.tagName().mid(kPrefix.size());
  return Outcome::Done;
}

std::optional<SPreset> CPresetFile::read(const QString& name) const {
  SDocument d;
  if (load(m_path, d) != Outcome::Done) return std::nullopt;
  const QDomElement element = findPreset(d.container, name);
  if (element.isNull()) return std::nullopt;
  SPreset preset;
  const QHash<QString, QDomElement> parts = firstOfEachName(element, isPart);
  for (const format::SValueElement& v : format::kValueElements)
    preset.values[v.id] = numberIn(parts.value(latin1(v.name)));
  const QDomElement curve = parts.value(kCurve);
  const QHash<QString, QDomElement> points =
      firstOfEachName(curve, [](const QString& name) { return name.startsWith(kPointPrefix); });
  const int count = curve.childNodes().size() / 2;
  for (int i = 0; i < count; ++i)
    preset.curve << QPoint(numberIn(points.value(pointName(i, 'X'))), numberIn(points.value(pointName(i, 'Y'))));
  return preset;
}

CPresetFile::Outcome CPresetFile::add(const QString& name, const SPreset& preset, bool replace) const {
  if (!isValidName(name)) return Outcome::InvalidName;
  SDocument d;
  if (const Outcome loaded = load(m_path, d); loaded != Outcome::Done) return loaded;
  if (replace) d.container.removeChild(findPreset(d.container, name));
  int presets = 0;
  for (QDomElement e = d.container.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
    presets += e.tagName().startsWith(kPrefix);
  if (presets >= kMaxPresets) {
    lastParsed() = {};  // the removal above is not in the file
    return Outcome::TooLarge;
  }
  d.container.appendChild(presetElement(d.document, name, preset));
  return save(m_path, d.document);
}

CPresetFile::Outcome CPresetFile::remove(const QString& name) const {
  SDocument d;
  if (const Outcome loaded = load(m_path, d); loaded != Outcome::Done) return loaded;
  if (!d.container.hasChildNodes()) return Outcome::NoPresets;
  const QDomElement element = findPreset(d.container, name);
  if (element.isNull()) return Outcome::NotFound;
  d.container.removeChild(element);
  return save(m_path, d.document);
}

CPresetFile::Outcome CPresetFile::removeAll() const {
  SDocument d;
  if (const Outcome loaded = load(m_path, d); loaded != Outcome::Done) return loaded;
  while (d.container.hasChildNodes()) d.container.removeChild(d.container.firstChild());
  return save(m_path, d.document);
}

}  // namespace tarnwick::adjust
