#include "preset_writer.h"

#include <QStringView>

namespace tarnwick::adjust {
namespace {

constexpr int kIndent = 3;
// Text is encoded this many characters at a time, so no part of it goes far past the limit.
constexpr int kPiece = 4096;

// A character XML lets no text hold as it is; `pairs` tells whether the character is half of a
// surrogate pair.
bool needsReference(QChar c, bool pairs) {
  const char16_t u = c.unicode();
  return (u < 0x20 && u != '\t' && u != '\n' && u != '\r') || (c.isSurrogate() && !pairs) || u == 0xFFFE ||
         u == 0xFFFF;
}

class CWriter {
 public:
  explicit CWriter(qint64 limit) : m_limit(limit) {}

  std::optional<QByteArray> document(const QDomDocument& document) {
    add(QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"));
    // The document's own declaration gives way to the one above.
    QDomNode start = document.firstChild();
    for (QDomNode n = start; !n.isNull(); n = n.nextSibling())
      if (n.isProcessingInstruction() && n.nodeName() == QLatin1String("xml")) {
        start = n.nextSibling();
        break;
      }
    for (QDomNode n = start; !n.isNull() && !m_full; n = n.nextSibling()) node(n, 0);
    if (m_full) return std::nullopt;
    return m_text;
  }

 private:
  void node(const QDomNode& n, int depth) {
    // A node beside a text (or a CDATA section) takes no line of its own, which would change that
    // text when it is read again.
    const bool afterText = n.previousSibling().isText(), beforeText = n.nextSibling().isText();
    switch (n.nodeType()) {
      case QDomNode::ElementNode:
        element(n.toElement(), depth, afterText, beforeText);
        break;
      case QDomNode::TextNode:
        escaped(n.nodeValue(), false);
        break;
      case QDomNode::CDATASectionNode:
        add(QLatin1String("<![CDATA["));
        add(n.nodeValue());
        add(QLatin1String("]]>"));
        break;
      case QDomNode::CommentNode:
        if (!afterText) indent(depth);
        add(QLatin1String("<!--"));
        add(n.nodeValue());
        add(QLatin1String("-->"));
        if (!beforeText) add(QLatin1String("\n"));
        break;
      case QDomNode::ProcessingInstructionNode:
        add(QLatin1String("<?"));
        add(n.nodeName());
        add(QLatin1String(" "));
        add(n.nodeValue());
        add(QLatin1String("?>\n"));
        break;
      default:  // a parsed presets file holds no other nodes (no document type, no entity)
        break;
    }
  }

  void element(const QDomElement& e, int depth, bool afterText, bool beforeText) {
    if (!afterText) indent(depth);
    add(QLatin1String("<"));
    add(e.tagName());
    const QDomNamedNodeMap attributes = e.attributes();
    // Each attribute is found by walking the element's table from its first: as many steps at most
    // as the element may hold attributes, and as many as the parser compared it with on reading.
    for (int i = 0; i < attributes.length(); ++i) {
      const QDomNode a = attributes.item(i);
      add(QLatin1String(" "));
      add(a.nodeName());
      add(QLatin1String("=\""));
      escaped(a.nodeValue(), true);
      add(QLatin1String("\""));
    }
    if (!e.hasChildNodes()) {
      add(QLatin1String("/>"));
    } else {
      add(QLatin1String(">"));
      if (!e.firstChild().isText()) add(QLatin1String("\n"));
      for (QDomNode c = e.firstChild(); !c.isNull() && !m_full; c = c.nextSibling()) node(c, depth + 1);
      if (!e.lastChild().isText()) indent(depth);
      add(QLatin1String("</"));
      add(e.tagName());
      add(QLatin1String(">"));
    }
    if (!beforeText) add(QLatin1String("\n"));
  }

  // A text's or an attribute's value with markup escaped: "<" and "&" always, ">" after "]]", a
  // carriage return, which a reader would take for a line end, and in an attribute '"' and the tabs
  // and line feeds a reader would take for spaces.
  void escaped(const QString& value, bool attribute) {
    int plain = 0;  // the start of the characters not yet written
    for (int i = 0; i < value.size() && !m_full; ++i) {
      const QChar c = value[i];
      const char16_t u = c.unicode();
      // Most characters: none of the markup, controls, surrogates or U+FFFE and U+FFFF.
      if ((u > '>' && u < 0xD800) || (u >= 0xE000 && u < 0xFFFE)) continue;
      const bool pairs = c.isHighSurrogate() ? i + 1 < value.size() && value[i + 1].isLowSurrogate()
                                             : c.isLowSurrogate() && i > 0 && value[i - 1].isHighSurrogate();
      QLatin1String entity;
      if (u == '<')
        entity = QLatin1String("&lt;");
      else if (u == '&')
        entity = QLatin1String("&amp;");
      else if (u == '"' && attribute)
        entity = QLatin1String("&quot;");
      else if (u == '>' && i >= 2 && value[i - 1] == QLatin1Char(']') && value[i - 2] == QLatin1Char(']'))
        entity = QLatin1String("&gt;");
      else if (!needsReference(c, pairs) && !(u == '\r' || (attribute && (u == '\t' || u == '\n'))))
        continue;
      add(QStringView(value).mid(plain, i - plain));
      plain = i + 1;
      if (entity.size() > 0)
        add(entity);
      else
        add(QStringLiteral("&#x%1;").arg(uint(u), 0, 16));
    }
    add(QStringView(value).mid(plain));
  }

  void indent(int depth) {
    if (m_full) return;
    m_text.append(depth * kIndent, ' ');
    m_full = m_text.size() > m_limit;
  }

  void add(QLatin1String text) {
    if (m_full) return;
    m_text.append(text.data(), text.size());
    m_full = m_text.size() > m_limit;
  }

  void add(QStringView text) {
    for (qsizetype at = 0; at < text.size() && !m_full;) {
      qsizetype n = qMin<qsizetype>(kPiece, text.size() - at);
      // A surrogate pair stays in one piece.
      if (at + n < text.size() && text[at + n - 1].isHighSurrogate()) ++n;
      m_text += text.mid(at, n).toUtf8();
      m_full = m_text.size() > m_limit;
      at += n;
    }
  }

  QByteArray m_text;
  const qint64 m_limit;
  // Past the limit: nothing more is written.
  bool m_full = false;
};

}  // namespace

std::optional<QByteArray> presetDocumentText(const QDomDocument& document, qint64 limit) {
  return CWriter(limit).document(document);
}

}  // namespace tarnwick::adjust
