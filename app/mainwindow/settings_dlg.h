#pragma once
// The preferences dialog: the save quality, colour space and rendering intent.
#include <QDialog>

class QComboBox;

class CSettingsDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CSettingsDlg(QWidget* parent);
  // Sets the combo boxes from the stored preferences, where they are stored.
  void loadSettings();

  QComboBox* qualityComboBox;
  QComboBox* colorSpaceComboBox;
  QComboBox* intentComboBox;
};
