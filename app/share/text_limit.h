#pragma once
// The length limits of the sharing window's text fields: what is typed or pasted beyond a limit
// is dropped where it was inserted, and the rest of the text stays.
#include <QString>

namespace tarnwick::share {

struct LimitedText {
  QString text;
  int cursor = 0;
  bool cut = false;  // false: the text was within the limit and stays as it is
};

// Within `limit` UTF-16 code units, `text` is kept. Otherwise the excess characters that end at
// `cursor` are removed (from the start when the cursor stands nearer to it than the excess is
// long), widened so that no surrogate pair is split, and the cursor goes where they began.
LimitedText cutAtCursor(const QString& text, int cursor, int limit);

}  // namespace tarnwick::share
