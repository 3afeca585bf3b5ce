// The length limit of the sharing window's text fields: cut where the text came in, never inside
// a character, never before the start.
#include "text_limit.h"

#include <gtest/gtest.h>

namespace tarnwick::share {
namespace {

TEST(TextLimit, ExcessIsCutWhereItWasInsertedAndNeverSplitsACharacter) {
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // two UTF-16 code units
  const struct {
    const char* what;
    QString text;
    int cursor;
    int limit;
    QString kept;
    int keptCursor;
  } cases[] = {
      {"within the limit", "abc", 3, 3, "abc", 3},
      {"a typed character at the end", "abcd", 4, 3, "abc", 3},
      {"a typed character in the middle", "abXc", 3, 3, "abc", 2},
      {"a paste into the middle keeps its first part", "ab12345cd", 7, 7, "ab123cd", 5},
      {"a cursor nearer the start than the excess", "12345", 1, 3, "345", 0},
      {"an emoji at the cut goes whole", QStringLiteral("ab") + emoji, 4, 3, "ab", 2},
      {"an emoji before the cut stays", emoji + QStringLiteral("xy"), 4, 3, emoji + QStringLiteral("x"), 3},
      {"markup stays literal", "<b>x</b>!", 9, 8, "<b>x</b>", 8},
  };
  for (const auto& c : cases) {
    const LimitedText result = cutAtCursor(c.text, c.cursor, c.limit);
    EXPECT_EQ(result.text, c.kept) << c.what;
    EXPECT_EQ(result.cursor, c.keptCursor) << c.what;
    EXPECT_EQ(result.cut, c.text != c.kept) << c.what;
    EXPECT_LE(result.text.size(), c.limit) << c.what;
    // A lone half of a pair would not survive the way through UTF-8.
    EXPECT_EQ(QString::fromUtf8(result.text.toUtf8()), result.text) << c.what;
  }
}

}  // namespace
}  // namespace tarnwick::share
