#pragma once
// The preferences dialog: the save quality, colour space and rendering intent, each an index into
// its list. A frameless picture dialog; it shows the stored values and the window stores them.
#include "frameless_drag.h"

#include <QDialog>

class QComboBox;
class QPushButton;

class CSettingsDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CSettingsDlg(QWidget* parent);
  // Sets the combo boxes from the stored preferences, or their defaults where none are stored.
  void loadSettings();

  QComboBox* qualityComboBox;
  QComboBox* colorSpaceComboBox;
  QComboBox* intentComboBox;
  QPushButton* okButton;
  QPushButton* cancelButton;

 protected:
  // The dialog moves by its title band.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  tarnwick::FramelessDrag m_drag;
};
