/*
 * Parses the frame option's text and draws the frame it describes. drawFrameText draws types 1 to
 * 3 straight from the parsed name; for types 4 and 5 that name is itself a comma-separated list
 * and is parsed a second time. Type 5 then composes a type 3 text and calls drawFrameText once
 * more. Both parsers chain their fields with &&, so whatever follows an unreadable field keeps its
 * default, and the defaults decide whether the result counts.
 */
#include "fx/frame_text.h"

#include "fx/effect_operations.h"

#include <cctype>
#include <charconv>
#include <cstring>
#include <iomanip>
#include <locale>
#include <sstream>

namespace faldrex {

namespace {

constexpr std::size_t kMaxName = 127;
constexpr std::size_t kMaxBaseName = 63;

// Scans a text field by field like the C library's scanf: numbers and names skip leading white
// space, a literal character must follow at once. Once a field fails, every later one fails.
class FieldScanner {
 public:
  explicit FieldScanner(const char* text) : at_(text) {}

  bool integer(int& value) { return number(value); }
  bool real(float& value) { return number(value); }
  bool literal(char c) {
    if (failed_ || *at_ != c) return fail();
    ++at_;
    return true;
  }
  // A run of non-space characters; an over-long one spoils the whole text.
  bool word(std::string& value, std::size_t limit) {
    if (failed_) return false;
    skipSpace();
    // Commas belong to the word, so it has to be the last field. This is how "5,0.1,2,80,3,oak_1"
    // yields the name "2,80,3,oak_1" for the second parse.
    const char* begin = at_;
    while (*at_ && !std::isspace(static_cast<unsigned char>(*at_))) ++at_;
    const std::size_t length = std::size_t(at_ - begin);
    if (length == 0) return fail();
    if (length > limit) {
      // Kept apart from a plain failure because a missing name is accepted, while an over-long one
      // rejects the text.
      tooLong_ = true;
      return fail();
    }
    value.assign(begin, length);
    return true;
  }
  bool tooLong() const { return tooLong_; }

 private:
  // Decimal, in the C locale whatever the process's locale is; out of range counts as unreadable.
  template <class T>
  bool number(T& value) {
    if (failed_) return false;
    skipSpace();
    const char* begin = at_;
    // from_chars accepts a minus but no plus, so the plus is skipped here. In "+-5" it is left
    // standing and the read fails.
    if (*begin == '+' && begin[1] != '-') ++begin;
    const char* end = begin + std::strlen(begin);
    const std::from_chars_result read = std::from_chars(begin, end, value);
    // On an error from_chars leaves value alone, so the field keeps its default.
    if (read.ec != std::errc()) return fail();
    at_ = read.ptr;
    return true;
  }
  void skipSpace() {
    while (std::isspace(static_cast<unsigned char>(*at_))) ++at_;
  }
  bool fail() {
    failed_ = true;
    return false;
  }
  const char* at_;
  bool failed_ = false;
  bool tooLong_ = false;
};

}  // namespace

std::optional<FrameText> parseFrameText(const char* text) {
  if (!text) return std::nullopt;
  FrameText frame;
  FieldScanner scan(text);
  (void)(scan.integer(frame.type) && scan.literal(',') && scan.real(frame.width) && scan.literal(',') &&
         scan.word(frame.name, kMaxName));
  // Only the type is required: "2" alone gives type 2 with width 0.05 and an empty name.
  if (scan.tooLong() || frame.type < 1 || frame.type > 5) return std::nullopt;
  return frame;
}

std::optional<TintedFrameText> parseTintedFrameText(const std::string& name) {
  TintedFrameText frame;
  FieldScanner scan(name.c_str());
  (void)(scan.integer(frame.placement) && scan.literal(',') && scan.integer(frame.opacity) && scan.literal(',') &&
         scan.integer(frame.mode) && scan.literal(',') && scan.word(frame.base, kMaxBaseName));
  // -1 doubles as the mark of a number that was not read. A missing base is not caught here and
  // stays empty.
  if (scan.tooLong() || frame.placement == -1 || frame.opacity == -1 || frame.mode == -1) return std::nullopt;
  return frame;
}

std::optional<std::string> addedFrameText(float width, const std::string& base) {
  if (base.size() < 2) return std::nullopt;
  // As "%d,%f,%s" prints it: six decimals.
  std::ostringstream text;
  // The text is scanned again by parseFrameText, where a decimal comma or digit grouping from
  // another locale would split the width.
  text.imbue(std::locale::classic());
  // Width 0.05 and base "oak_1" give "3,0.050000,oak".
  text << 3 << ',' << std::fixed << std::setprecision(6) << double(width) << ',' << base.substr(0, base.size() - 2);
  return text.str();
}

bool drawFrameText(EffectRun& run, const char* text) {
  const std::optional<FrameText> frame = parseFrameText(text);
  if (!frame) return false;
  switch (frame->type) {
    case 1: return drawFramePicture(run, frame->name);
    case 2:
    case 3: return drawFramePieces(run, framePieceNames(frame->name), frame->width, frame->type == 3);
    default: break;
  }
  const std::optional<TintedFrameText> tinted = parseTintedFrameText(frame->name);
  if (!tinted) return false;
  bool drew = drawTintedFrame(run, tinted->base, frame->width, tinted->placement, tinted->opacity, tinted->mode);
  // Must come before the added frame: it then reads dst and draws over the tinted frame instead of
  // starting from the source again.
  if (drew) run.markDrawn();
  // The added frame is tried even when the tinted one drew nothing, and either of them makes the
  // result true. Its text has type 3, so the recursion ends there.
  if (frame->type == 5)
    if (const std::optional<std::string> added = addedFrameText(frame->width, tinted->base))
      drew = drawFrameText(run, added->c_str()) || drew;
  return drew;
}

}  // namespace faldrex
