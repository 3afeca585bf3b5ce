#pragma once
// The new-version dialog: the release notes of the waiting versions, the newest one's picture and
// the question whether to update now. It only answers; the caller acts on getResult().
#include "update_info.h"

#include <QDialog>
#include <QPixmap>
#include <QPoint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CUpdateDlg : public QDialog {
  Q_OBJECT

 public:
  // From the menu the "Do not show again" box is hidden.
  CUpdateDlg(QWidget* parent, bool fromMenu);
  ~CUpdateDlg() override;

  // The notes of every version of `list`, in list order (each cut after 64 KiB, 8 MiB in all, the
  // newest read first), and the newest one's picture, when its size is within 2048 x 2048 pixels
  // (checked before it is decoded).
  void setUpdateInfo(const UpdateInfoList& list);
  // 1 after the update was chosen, -1 after "later", 0 when closed otherwise.
  int getResult() const { return m_result; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private slots:
  void doUpdate();
  void doNothing();
  void onCheckState(int state);

 private:
  void buildForm();

  QPoint m_dragOffset;
  bool m_dragging = false;
  int m_result = 0;
  QString m_notes;
  QString m_picturePath;
  QPixmap m_background;

  QPushButton* m_closeButton = nullptr;
  QLineEdit* m_checkLabel = nullptr;
  QPlainTextEdit* m_notesEdit = nullptr;
  QPlainTextEdit* m_questionEdit = nullptr;
  QCheckBox* m_checkBox = nullptr;
  QPushButton* m_updateButton = nullptr;
  QPushButton* m_cancelButton = nullptr;
  QLabel* m_picture = nullptr;
};
