#include "text_limit.h"

#include <algorithm>

namespace tarnwick::share {
namespace {

// True when position `at` falls between the two halves of a surrogate pair.
bool splitsPair(const QString& text, int at) {
  return at > 0 && at < text.size() && text.at(at).isLowSurrogate() && text.at(at - 1).isHighSurrogate();
}

}  // namespace

LimitedText cutAtCursor(const QString& text, int cursor, int limit) {
  const int excess = int(text.size()) - limit;
  if (excess <= 0) return {text, cursor, false};
  int begin = std::clamp(cursor - excess, 0, int(text.size()) - excess);
  int end = begin + excess;
  if (splitsPair(text, begin)) --begin;
  if (splitsPair(text, end)) ++end;
  QString kept = text;
  kept.remove(begin, end - begin);
  return {kept, begin, true};
}

}  // namespace tarnwick::share
