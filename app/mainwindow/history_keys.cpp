#include "history_keys.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

CHistoryKeys::CHistoryKeys(QWidget* window, QList<QAction*> actions)
    : QObject(window), m_window(window), m_actions(std::move(actions)) {
  QCoreApplication::instance()->installEventFilter(this);
}

bool CHistoryKeys::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
  const auto* box = qobject_cast<QLineEdit*>(watched);
  if (!box || box->window() != m_window || box->isModified()) return false;
  // Left unaccepted, the override lets the shortcut run; a key press of a disabled Undo or Redo
  // is dropped, so that the box does not undo its own text instead.
  return isHistoryKey(*static_cast<QKeyEvent*>(event));
}

bool CHistoryKeys::isHistoryKey(const QKeyEvent& key) const {
  const QKeySequence pressed(int(key.modifiers() & ~Qt::KeypadModifier) | key.key());
  for (const QAction* action : m_actions)
    if (action->shortcuts().contains(pressed)) return true;
  return false;
}
