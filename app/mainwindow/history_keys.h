#pragma once
// Keeps the photograph's Undo and Redo on their keys wherever the keyboard focus is in a window: a
// text box takes those keys only while it holds an edit it has not committed yet.
#include <QList>
#include <QObject>

class QAction;
class QKeyEvent;
class QWidget;

class CHistoryKeys : public QObject {
 public:
  // Watches the key events of the whole program, for the text boxes of `window`; the actions'
  // shortcuts are the keys it keeps for them.
  CHistoryKeys(QWidget* window, QList<QAction*> actions);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool isHistoryKey(const QKeyEvent& key) const;

  QWidget* m_window;
  QList<QAction*> m_actions;
};
