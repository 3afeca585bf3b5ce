#include "preset_markup.h"

#include "preset_file.h"
#include "preset_format.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <iterator>
#include <optional>

namespace tarnwick::adjust {
namespace {

namespace format = preset_format;

// Comments and processing instructions, each a node of the parsed document: a note for each preset.
constexpr int kMaxNotes = CPresetFile::kMaxPresets;

// Elements and texts, the other nodes (the parser keeps about 250 bytes for each): as many as the
// program's own text holds at the size cap, and a short margin. It writes a preset as 60 nodes in at
// least 1,360 bytes (a one-letter name, one-digit values, an empty curve) and a curve point as 4 nodes
// in at least 94, so its densest file holds the most presets and curve points in the bytes left:
// 363,344 nodes. One-digit or empty elements would fill the cap with about 450,000.
constexpr int kMaxNodes =
    CPresetFile::kMaxPresets * 60 + int((CPresetFile::kMaxFileBytes - CPresetFile::kMaxPresets * 1360) / 94) * 4 + 2000;

// What an open element is, and so what it may hold.
enum class EKind { Document, Root, Container, Preset, Value, Curve, Point };

// A preset's parts: its value elements by their index in the table, then its curve.
constexpr int kCurvePart = int(std::size(format::kValueElements));
static_assert(kCurvePart < 32, "a preset's parts are marked in 32 bits");

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isTagByte(char c) { return format::isNameByte(c) || c == '-'; }

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

int presetPart(std::string_view name) {
  if (name == format::kCurve) return kCurvePart;
  for (int i = 0; i < kCurvePart; ++i)
    if (name == format::kValueElements[i].name) return i;
  return -1;
}

// 2i for "curvePoint_<i>_X" and 2i + 1 for "_Y", i written as the writer does (no sign, no leading
// zero) and below the limit; -1 for any other name.
int pointSlot(std::string_view name) {
  if (!startsWith(name, format::kPointPrefix)) return -1;
  name.remove_prefix(format::kPointPrefix.size());
  if (name.size() < 3 || name[name.size() - 2] != '_' || (name.back() != 'X' && name.back() != 'Y')) return -1;
  const std::string_view digits = name.substr(0, name.size() - 2);
  if (digits.size() > 1 && digits.front() == '0') return -1;
  int i = 0;
  for (char d : digits)
    if (!isDigit(d) || (i = i * 10 + (d - '0')) >= CPresetFile::kMaxCurvePoints) return -1;
  return 2 * i + (name.back() == 'Y');
}

class CMarkupCheck {
 public:
  explicit CMarkupCheck(std::string_view text) : m_text(text) {}

  bool run() {
    consume("\xEF\xBB\xBF");  // a byte order mark
    while (m_pos < m_text.size()) {
      const char c = m_text[m_pos];
      const bool passed = c == '<' ? markup() : c == '&' ? reference() : character(c);
      if (!passed) return false;
    }
    return m_rootClosed;
  }

 private:
  // Every step moves on from where the last one stopped and never looks back, so the whole check is
  // linear in the size of the text.
  bool consume(std::string_view s) {
    if (!startsWith(m_text.substr(m_pos), s)) return false;
    m_pos += s.size();
    return true;
  }
  template <typename Predicate>
  std::string_view run(Predicate accepts) {
    const std::size_t start = m_pos;
    while (m_pos < m_text.size() && accepts(m_text[m_pos])) ++m_pos;
    return m_text.substr(start, m_pos - start);
  }
  // Moves past the next `end`; false when there is none.
  bool skipPast(std::string_view end) {
    const std::size_t at = m_text.find(end, m_pos);
    if (at == std::string_view::npos) return false;
    m_pos = at + end.size();
    return true;
  }

  bool countNode() { return ++m_nodes <= kMaxNodes; }

  // Text where the open element holds some; its first character or reference after markup starts a
  // node.
  bool text() {
    if (m_open[m_depth].kind != EKind::Value && m_open[m_depth].kind != EKind::Point) return false;
    if (!m_inText && !countNode()) return false;
    m_inText = true;
    return true;
  }

  bool character(char c) {
    // No control characters (XML has none), so no other reading of the bytes can find markup in them.
    if (static_cast<unsigned char>(c) < 0x20 && !isSpace(c)) return false;
    if (!isSpace(c) && !text()) return false;
    ++m_pos;
    return true;
  }

  // A character reference or one of the five entities XML defines: with no document type nothing
  // else is declared.
  bool reference() {
    if (!text()) return false;
    ++m_pos;
    if (consume("#x")) return !run(isHexDigit).empty() && consume(";");
    if (consume("#")) return !run(isDigit).empty() && consume(";");
    const std::string_view name = run(isLetter);
    return (name == "amp" || name == "lt" || name == "gt" || name == "apos" || name == "quot") && consume(";");
  }

  bool markup() {
    m_inText = false;
    if (consume("<!--")) {
      // "--" may only close a comment.
      if (!skipPast("--") || !consume(">")) return false;
      return ++m_notes <= kMaxNotes;
    }
    if (consume("<?")) return skipPast("?>") && ++m_notes <= kMaxNotes;
    // A document type or a CDATA section.
    if (startsWith(m_text.substr(m_pos), "<!")) return false;
    if (consume("</")) {
      const std::string_view name = run(isTagByte);
      run(isSpace);
      if (m_depth == 0 || name != m_open[m_depth].name || !consume(">")) return false;
      close();
      return true;
    }
    ++m_pos;
    const std::string_view name = run(isTagByte);
    run(isSpace);
    const bool empty = consume("/>");
    // Anything else in the tag is an attribute, or a name the format does not hold.
    if (!empty && !consume(">")) return false;
    if (!open(name)) return false;
    if (empty) close();
    return true;
  }

  bool open(std::string_view name) {
    if (m_depth + 1 >= int(m_open.size()) || !countNode()) return false;
    const std::optional<EKind> kind = kindOf(name, m_open[m_depth].kind);
    if (!kind) return false;
    m_open[++m_depth] = {name, *kind};
    return true;
  }

  void close() {
    if (--m_depth == 0) m_rootClosed = true;
  }

  // What an element of that name is inside its parent, counted; none when it may not stand there.
  std::optional<EKind> kindOf(std::string_view name, EKind parent) {
    switch (parent) {
      case EKind::Document:
        if (m_rootClosed || name != format::kRoot) return std::nullopt;
        return EKind::Root;
      case EKind::Root:
        if (m_hasContainer || name != format::kContainer) return std::nullopt;
        m_hasContainer = true;
        return EKind::Container;
      case EKind::Container:
        if (!startsWith(name, format::kPresetPrefix) ||
            !format::isPresetName(name.substr(format::kPresetPrefix.size())) ||
            ++m_presets > CPresetFile::kMaxPresets)
          return std::nullopt;
        m_presetParts = 0;
        return EKind::Preset;
      case EKind::Preset: {
        const int part = presetPart(name);
        if (part < 0 || (m_presetParts >> part & 1)) return std::nullopt;
        m_presetParts |= std::uint32_t(1) << part;
        if (part != kCurvePart) return EKind::Value;
        m_points.reset();
        return EKind::Curve;
      }
      case EKind::Curve: {
        const int slot = pointSlot(name);
        if (slot < 0 || m_points[slot]) return std::nullopt;
        m_points.set(slot);
        return EKind::Point;
      }
      default:
        return std::nullopt;  // values and points hold text only
    }
  }

  struct SOpen {
    std::string_view name;
    EKind kind;
  };

  std::string_view m_text;
  std::size_t m_pos = 0;
  // The document and the open elements down to a point, with their names for the end tags.
  std::array<SOpen, 6> m_open{{{{}, EKind::Document}}};
  int m_depth = 0;
  bool m_rootClosed = false;
  bool m_hasContainer = false;
  int m_presets = 0;
  int m_notes = 0;
  int m_nodes = 0;
  // Whether the characters since the last markup hold text, counted.
  bool m_inText = false;
  // The parts of the open preset met so far, and the points of its curve.
  std::uint32_t m_presetParts = 0;
  std::bitset<2 * CPresetFile::kMaxCurvePoints> m_points;
};

}  // namespace

bool isPresetMarkup(std::string_view text) { return CMarkupCheck(text).run(); }

}  // namespace tarnwick::adjust
