#include "preset_markup.h"

#include "preset_file.h"
#include "preset_format.h"

namespace tarnwick::adjust {
namespace {

namespace format = preset_format;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// XML has no other characters below the space.
bool isControl(char c) { return static_cast<unsigned char>(c) < 0x20 && !isSpace(c); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// The bytes of an element's or attribute's name, of any script; which names are XML's the parser says.
bool inName(char c) {
  return !isSpace(c) && !isControl(c) && std::string_view("<>/=\"'&").find(c) == std::string_view::npos;
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

class CMarkupCheck {
 public:
  explicit CMarkupCheck(std::string_view text) : m_text(text) {}

  bool run() {
    consume("\xEF\xBB\xBF");  // a byte order mark
    m_textStart = m_pos;
    while (m_pos < m_text.size()) {
      const char c = m_text[m_pos];
      const bool passed = c == '<' ? endText() && markup() : c == '&' ? text() && reference() : character(c);
      if (!passed) return false;
    }
    return m_depth == 0;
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
  // Adds what the parser keeps for a node of `fixed` bytes holding `bytes` bytes of names, text or
  // values here (never fewer than the characters the parser makes of them); false past the budget.
  bool weigh(int fixed, std::size_t bytes) {
    m_weight += fixed + CPresetFile::kCharacterBytes * qint64(bytes);
    return m_weight <= CPresetFile::kMaxParsedBytes;
  }

  // A node holding what lies before the next `end`, and moves past that end; false when there is
  // none.
  bool nodeUpTo(std::string_view end) {
    const std::size_t at = m_text.find(end, m_pos);
    if (at == std::string_view::npos) return false;
    const std::size_t held = at - m_pos;
    m_pos = at + end.size();
    return weigh(CPresetFile::kNodeBytes, held);
  }

  // Text, inside the root only.
  bool text() {
    if (m_depth == 0) return false;
    m_inText = true;
    return true;
  }

  // Ends the characters since the last markup: the parser keeps them as one text, with the white
  // space around it, unless they are white space alone.
  bool endText() {
    const bool kept = !m_inText || weigh(CPresetFile::kNodeBytes, m_pos - m_textStart);
    m_inText = false;
    return kept;
  }

  bool character(char c) {
    if (isControl(c) || (!isSpace(c) && !text())) return false;
    ++m_pos;
    return true;
  }

  // A character reference or one of the five entities XML defines: with no document type nothing
  // else is declared.
  bool reference() {
    ++m_pos;
    if (consume("#x")) return !run(isHexDigit).empty() && consume(";");
    if (consume("#")) return !run(isDigit).empty() && consume(";");
    const std::string_view name = run(isLetter);
    return (name == "amp" || name == "lt" || name == "gt" || name == "apos" || name == "quot") && consume(";");
  }

  // A markup, and the text after it starts.
  bool markup() {
    const bool passed = node();
    m_textStart = m_pos;
    return passed;
  }

  bool node() {
    // "--" may only close a comment.
    if (consume("<!--")) return nodeUpTo("--") && consume(">");
    // An instruction's target and data.
    if (consume("<?")) return nodeUpTo("?>");
    if (consume("<![CDATA[")) return m_depth > 0 && nodeUpTo("]]>");
    // A document type.
    if (startsWith(m_text.substr(m_pos), "<!")) return false;
    if (consume("</")) {
      run(inName);
      run(isSpace);
      if (m_depth == 0 || !consume(">")) return false;
      close();
      return true;
    }
    ++m_pos;
    return startTag();
  }

  bool startTag() {
    if (!open(run(inName))) return false;
    for (int attributes = 0;;) {
      const bool spaced = !run(isSpace).empty();
      if (consume("/>")) {
        close();
        return true;
      }
      if (consume(">")) return true;
      if (!spaced || ++attributes > CPresetFile::kMaxAttributes || !attribute()) return false;
    }
  }

  // A name, "=" and a quoted value that holds no "<", with white space around the "=".
  bool attribute() {
    const std::size_t name = run(inName).size();
    if (name == 0) return false;
    run(isSpace);
    if (!consume("=")) return false;
    run(isSpace);
    if (m_pos == m_text.size() || (m_text[m_pos] != '"' && m_text[m_pos] != '\'')) return false;
    const char quote = m_text[m_pos++];
    const std::size_t value = m_pos;
    while (m_pos < m_text.size() && m_text[m_pos] != quote) {
      const char c = m_text[m_pos];
      if (c == '<' || isControl(c)) return false;
      if (c != '&')
        ++m_pos;
      else if (!reference())
        return false;
    }
    return weigh(CPresetFile::kAttributeBytes, name + m_pos - value) && consume(std::string_view(&quote, 1));
  }

  // Whether the element is the root, the presets' container in it or a preset in that counts for
  // the presets' limit; the parser takes the root's first container.
  bool open(std::string_view name) {
    if (name.empty() || ++m_depth > CPresetFile::kMaxDepth || !weigh(CPresetFile::kNodeBytes, name.size()))
      return false;
    if (m_depth == 1) m_inRoot = name == format::kRoot;
    if (m_depth == 2 && m_inRoot && !m_hadContainer && name == format::kContainer)
      m_inContainer = m_hadContainer = true;
    return !(m_depth == 3 && m_inContainer && startsWith(name, format::kPresetPrefix) &&
             ++m_presets > CPresetFile::kMaxPresets);
  }

  void close() {
    if (m_depth == 2) m_inContainer = false;
    --m_depth;
  }

  std::string_view m_text;
  std::size_t m_pos = 0;
  int m_depth = 0;
  // What the parser keeps for the nodes so far, in bytes.
  qint64 m_weight = 0;
  int m_presets = 0;
  bool m_inRoot = false;
  bool m_inContainer = false;
  bool m_hadContainer = false;
  // Whether the characters since the last markup, from m_textStart, hold more than white space.
  bool m_inText = false;
  std::size_t m_textStart = 0;
};

}  // namespace

bool isPresetMarkup(std::string_view text) { return CMarkupCheck(text).run(); }

}  // namespace tarnwick::adjust
