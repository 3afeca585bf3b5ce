#include "text_field_limit.h"

#include <QTextCursor>
#include <QTextEdit>

#include "text_limit.h"

namespace tarnwick::share {

void keepWithinLimit(QTextEdit& field, int limit) {
  const LimitedText limited = cutAtCursor(field.toPlainText(), field.textCursor().position(), limit);
  if (!limited.cut) return;
  // Putting the text back changes it once more; that pass finds it within the limit.
  field.setPlainText(limited.text);
  QTextCursor cursor = field.textCursor();
  cursor.setPosition(limited.cursor);
  field.setTextCursor(cursor);
}

}  // namespace tarnwick::share
