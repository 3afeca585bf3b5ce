#include "xmp_orientation.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <vector>

namespace Zal::io::detail {

namespace {

constexpr std::string_view kTiffNamespace = "http://ns.adobe.com/tiff/1.0/";
constexpr std::string_view kOrientation = "Orientation";
constexpr std::string_view kSpace = " \t\r\n";
// Bytes that end a name, or that no name holds.
constexpr std::string_view kNameEnd = " \t\r\n/>=";
constexpr std::string_view kNotInName = "<>\"'=&";
constexpr std::size_t kNone = std::string_view::npos;

// A qualified name split at its colon.
struct Name {
  bool prefixed;
  std::string_view prefix, local;
};

Name split(std::string_view name) {
  const std::size_t colon = name.find(':');
  if (colon == kNone) return {false, {}, name};
  return {true, name.substr(0, colon), name.substr(colon + 1)};
}

// An open element, in 16 bytes: a crafted packet may nest millions of them.
struct OpenElement {
  std::uint32_t name, length;  // its name in the packet
  std::uint32_t declared;      // declarations made before it, to undo at its end
  std::uint32_t content;       // where its content begins when it is an orientation, else 0
};

// A namespace declaration in scope, and the one of the same prefix it hides.
struct Declaration {
  std::string_view prefix;
  std::uint32_t hidden;  // kNoDeclaration when it hides none
  bool tiff;
};
constexpr std::uint32_t kNoDeclaration = 0xFFFFFFFF;

// Reads the packet once, front to back, and copies it with the orientation's values replaced.
// Every search starts where the last one ended (a start tag is read twice: its declarations hold
// for the whole tag); the latest declaration of each prefix is found through an ordered map, so
// that no crafted set of prefixes makes a lookup slow.
class Scanner {
 public:
  explicit Scanner(std::string_view packet) : packet_(packet) {}

  std::optional<std::string> run() {
    std::size_t at = 0;
    while ((at = packet_.find('<', at)) != kNone) {
      const std::string_view rest = packet_.substr(at);
      const bool endTag = rest.substr(0, 2) == "</";
      // An orientation element holds text alone: markup inside it is no value that can be set.
      if (!endTag && !open_.empty() && open_.back().content) return std::nullopt;
      if (endTag) at = closeElement(at);
      else if (rest.substr(0, 4) == "<!--") at = after(at + 4, "-->");
      else if (rest.substr(0, 9) == "<![CDATA[") at = after(at + 9, "]]>");
      else if (rest.substr(0, 2) == "<?") at = after(at + 2, "?>");
      else if (rest.substr(0, 2) == "<!") return std::nullopt;  // a document type may redefine anything
      else at = openElement(at);
      if (at == kNone) return std::nullopt;
    }
    if (!open_.empty()) return std::nullopt;
    upright_.append(packet_, copied_);
    return std::move(upright_);
  }

 private:
  // Past the first `end` from `from`; kNone without one.
  std::size_t after(std::size_t from, std::string_view end) const {
    const std::size_t found = packet_.find(end, from);
    return found == kNone ? kNone : found + end.size();
  }

  std::size_t skipSpace(std::size_t from) const { return packet_.find_first_not_of(kSpace, from); }

  // The name starting at `from`, up to white space, "/", ">" or "="; empty when there is none or
  // it holds what no name does.
  std::string_view nameAt(std::size_t from) const {
    const std::size_t end = packet_.find_first_of(kNameEnd, from);
    if (end == kNone) return {};
    const std::string_view name = packet_.substr(from, end - from);
    return name.find_first_of(kNotInName) == kNone ? name : std::string_view();
  }

  // Whether the prefix is declared as the TIFF namespace; absent when it is not declared at all.
  std::optional<bool> isTiff(const Name& name) const {
    if (name.prefixed && name.prefix == "xml") return false;
    const auto latest = latest_.find(name.prefix);
    if (latest == latest_.end()) {
      if (name.prefixed) return std::nullopt;
      return false;  // no default namespace
    }
    return declared_[latest->second].tiff;
  }

  void declare(std::string_view prefix, std::string_view uri) {
    const auto [latest, first] = latest_.try_emplace(prefix, std::uint32_t(declared_.size()));
    declared_.push_back({prefix, first ? kNoDeclaration : latest->second, uri == kTiffNamespace});
    latest->second = std::uint32_t(declared_.size() - 1);
  }

  void undeclare(std::size_t down) {
    for (; declared_.size() > down; declared_.pop_back()) {
      const Declaration& d = declared_.back();
      if (d.hidden == kNoDeclaration) latest_.erase(d.prefix);
      else latest_[d.prefix] = d.hidden;
    }
  }

  void setUpright(std::size_t begin, std::size_t end) {
    if (upright_.empty()) upright_.reserve(packet_.size());
    upright_.append(packet_, copied_, begin - copied_).append(1, '1');
    copied_ = end;
  }

  // Reads the attributes from `at` to the end of the start tag, giving `visit` each one's name and
  // where its value lies; past the tag, or kNone when it is malformed. `closed`: it ends with "/>".
  template <typename Visit>
  std::size_t readAttributes(std::size_t at, bool& closed, Visit visit) const {
    for (;;) {
      const std::size_t next = skipSpace(at);
      if (next == kNone) return kNone;
      if (packet_[next] == '>' || packet_.substr(next, 2) == "/>") {
        closed = packet_[next] == '/';
        return next + (closed ? 2 : 1);
      }
      if (next == at) return kNone;  // attributes are set apart by white space
      const std::string_view attribute = nameAt(next);
      if (attribute.empty()) return kNone;
      const std::size_t equals = skipSpace(next + attribute.size());
      if (equals == kNone || packet_[equals] != '=') return kNone;
      const std::size_t quote = skipSpace(equals + 1);
      if (quote == kNone || (packet_[quote] != '"' && packet_[quote] != '\'')) return kNone;
      const std::size_t end = packet_.find(packet_[quote], quote + 1);
      if (end == kNone || packet_.substr(quote + 1, end - quote - 1).find('<') != kNone) return kNone;
      if (!visit(split(attribute), quote + 1, end)) return kNone;
      at = end + 1;
    }
  }

  // The start tag at `at`; past it, or kNone when it is malformed.
  std::size_t openElement(std::size_t at) {
    const std::string_view name = nameAt(at + 1);
    if (name.empty()) return kNone;
    const std::size_t attributes = at + 1 + name.size();
    const std::size_t before = declared_.size();
    bool closed = false;
    const std::size_t end = readAttributes(attributes, closed, [&](const Name& n, std::size_t value, std::size_t valueEnd) {
      const std::string_view uri = packet_.substr(value, valueEnd - value);
      if (!n.prefixed && n.local == "xmlns") declare({}, uri);
      else if (n.prefixed && n.prefix == "xmlns") declare(n.local, uri);
      return true;
    });
    if (end == kNone) return kNone;
    const Name element = split(name);
    const std::optional<bool> elementTiff = isTiff(element);
    if (!elementTiff) return kNone;
    // Attributes without a prefix are in no namespace.
    const std::size_t resolved = readAttributes(attributes, closed, [&](const Name& n, std::size_t value, std::size_t valueEnd) {
      if (!n.prefixed || n.prefix == "xmlns") return true;
      const std::optional<bool> tiff = isTiff(n);
      if (tiff && *tiff && n.local == kOrientation) setUpright(value, valueEnd);
      return tiff.has_value();
    });
    if (resolved == kNone) return kNone;
    if (closed) {
      undeclare(before);
    } else {
      const bool orientation = *elementTiff && element.local == kOrientation;
      open_.push_back({std::uint32_t(at + 1), std::uint32_t(name.size()), std::uint32_t(before),
                       orientation ? std::uint32_t(end) : 0});
    }
    return end;
  }

  // The end tag at `at`, which must close the innermost open element; past it, or kNone.
  std::size_t closeElement(std::size_t at) {
    const std::string_view name = nameAt(at + 2);
    const std::size_t end = name.empty() ? kNone : skipSpace(at + 2 + name.size());
    if (end == kNone || packet_[end] != '>' || open_.empty()) return kNone;
    const OpenElement element = open_.back();
    if (packet_.substr(element.name, element.length) != name) return kNone;
    open_.pop_back();
    if (element.content) setUpright(element.content, at);
    undeclare(element.declared);
    return end + 1;
  }

  std::string_view packet_;
  std::string upright_;
  std::size_t copied_ = 0;  // the packet before this is in `upright_`
  std::vector<OpenElement> open_;
  std::vector<Declaration> declared_;                   // in scope, in the order made
  std::map<std::string_view, std::uint32_t> latest_;  // per prefix ("" the default), its latest declaration
};

}  // namespace

std::optional<std::string> uprightXmp(std::string_view packet) {
  if (packet.size() >= std::numeric_limits<std::uint32_t>::max()) return std::nullopt;  // positions are kept in 32 bits
  return Scanner(packet).run();
}

}  // namespace Zal::io::detail
