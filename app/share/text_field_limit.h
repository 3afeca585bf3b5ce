#pragma once
// Holds a text field to its length limit; run after every change of the field's text.
class QTextEdit;

namespace tarnwick::share {

void keepWithinLimit(QTextEdit& field, int limit);

}  // namespace tarnwick::share
