#include "preset_markup.h"

#include "preset_file.h"
#include "preset_format.h"

#include <algorithm>
#include <string_view>
#include <type_traits>

namespace tarnwick::adjust {
namespace {

namespace format = preset_format;

// The text is read in code units, UTF-16 or UTF-8 bytes; markup is ASCII in both, and every unit of
// a character beyond ASCII is 0x80 or more.
template <typename Char>
unsigned code(Char c) {
  return std::make_unsigned_t<Char>(c);
}

template <typename Char>
bool isSpace(Char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
// XML has no other characters below the space.
template <typename Char>
bool isControl(Char c) {
  return code(c) < 0x20 && !isSpace(c);
}
template <typename Char>
bool isDigit(Char c) {
  return c >= '0' && c <= '9';
}
template <typename Char>
bool isHexDigit(Char c) {
  return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
template <typename Char>
bool isLetter(Char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
// The units of an element's or attribute's name, of any script; which names are XML's the parser says.
template <typename Char>
bool inName(Char c) {
  return !isSpace(c) && !isControl(c) &&
         (code(c) >= 0x80 || std::string_view("<>/=\"'&").find(char(c)) == std::string_view::npos);
}

template <typename Char>
bool startsWith(std::basic_string_view<Char> text, std::string_view prefix) {
  return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(),
                                                    [](char p, Char c) { return Char(p) == c; });
}

template <typename Char>
class CMarkupCheck {
 public:
  using Text = std::basic_string_view<Char>;

  explicit CMarkupCheck(Text text) : m_text(text) {}

  bool run() {
    while (m_pos < m_text.size()) {
      const Char c = m_text[m_pos];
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
  Text run(Predicate accepts) {
    const std::size_t start = m_pos;
    while (m_pos < m_text.size() && accepts(m_text[m_pos])) ++m_pos;
    return m_text.substr(start, m_pos - start);
  }
  // Adds what the parser keeps for a node of `fixed` bytes holding `held` code units of names,
  // text or values (never fewer than the UTF-16 units the parser makes of them: a character takes
  // one or two in UTF-16, one to four bytes in UTF-8, and a byte that is no UTF-8 becomes one);
  // false past the budget.
  bool weigh(int fixed, std::size_t held) {
    m_weight += fixed + CPresetFile::kCharacterBytes * qint64(held);
    return m_weight <= CPresetFile::kMaxParsedBytes;
  }

  // A node holding what lies before the next `end`, and moves past that end; false when there is
  // none.
  bool nodeUpTo(std::string_view end) {
    const auto at = std::search(m_text.begin() + m_pos, m_text.end(), end.begin(), end.end(),
                                [](Char c, char e) { return c == Char(e); });
    if (at == m_text.end()) return false;
    const std::size_t start = m_pos, stop = std::size_t(at - m_text.begin());
    m_pos = stop + end.size();
    return weigh(CPresetFile::kNodeBytes, stop - start);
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

  bool character(Char c) {
    if (isControl(c) || (!isSpace(c) && !text())) return false;
    ++m_pos;
    return true;
  }

  // A character reference or one of the five entities XML defines: with no document type nothing
  // else is declared.
  bool reference() {
    ++m_pos;
    if (consume("#x")) return !run(isHexDigit<Char>).empty() && consume(";");
    if (consume("#")) return !run(isDigit<Char>).empty() && consume(";");
    const Text name = run(isLetter<Char>);
    const auto is = [&](std::string_view entity) { return name.size() == entity.size() && startsWith(name, entity); };
    return (is("amp") || is("lt") || is("gt") || is("apos") || is("quot")) && consume(";");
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
      run(inName<Char>);
      run(isSpace<Char>);
      if (m_depth == 0 || !consume(">")) return false;
      close();
      return true;
    }
    ++m_pos;
    return startTag();
  }

  bool startTag() {
    if (!open(run(inName<Char>))) return false;
    for (int attributes = 0;;) {
      const bool spaced = !run(isSpace<Char>).empty();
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
    const Text name = run(inName<Char>);
    if (name.empty()) return false;
    run(isSpace<Char>);
    if (!consume("=")) return false;
    run(isSpace<Char>);
    if (m_pos == m_text.size() || (m_text[m_pos] != '"' && m_text[m_pos] != '\'')) return false;
    const char quote = char(m_text[m_pos++]);
    const std::size_t value = m_pos;
    while (m_pos < m_text.size() && m_text[m_pos] != Char(quote)) {
      const Char c = m_text[m_pos];
      if (c == '<' || isControl(c)) return false;
      if (c != '&')
        ++m_pos;
      else if (!reference())
        return false;
    }
    return weigh(CPresetFile::kAttributeBytes, name.size() + m_pos - value) && consume(std::string_view(&quote, 1));
  }

  // Whether the element is the root, the presets' container in it or a preset in that counts for
  // the presets' limit; the parser takes the root's first container.
  bool open(Text name) {
    if (name.empty() || ++m_depth > CPresetFile::kMaxDepth || !weigh(CPresetFile::kNodeBytes, name.size()))
      return false;
    const auto is = [&](std::string_view s) { return name.size() == s.size() && startsWith(name, s); };
    if (m_depth == 1) m_inRoot = is(format::kRoot);
    if (m_depth == 2 && m_inRoot && !m_hadContainer && is(format::kContainer))
      m_inContainer = m_hadContainer = true;
    return !(m_depth == 3 && m_inContainer && startsWith(name, format::kPresetPrefix) &&
             ++m_presets > CPresetFile::kMaxPresets);
  }

  void close() {
    if (m_depth == 2) m_inContainer = false;
    --m_depth;
  }

  Text m_text;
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

bool isPresetMarkup(QStringView text) {
  return CMarkupCheck<char16_t>(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), text.size()))
      .run();
}

bool isPresetMarkup(std::string_view utf8) { return CMarkupCheck<char>(utf8).run(); }

}  // namespace tarnwick::adjust
