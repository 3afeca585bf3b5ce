#include "settings_dlg.h"

#include "settings_path.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSettings>

#include <tuple>

CSettingsDlg::CSettingsDlg(QWidget* parent)
    : QDialog(parent),
      qualityComboBox(new QComboBox(this)),
      colorSpaceComboBox(new QComboBox(this)),
      intentComboBox(new QComboBox(this)) {
  setWindowTitle(tr("Preferences"));
  qualityComboBox->addItems({tr("Low"), tr("Middle"), tr("High")});
  colorSpaceComboBox->addItems({tr("sRGB"), tr("Adobe RGB"), tr("ProPhoto")});
  intentComboBox->addItems(
      {tr("Perceptual"), tr("Relative Colorimetric"), tr("Saturation"), tr("Absolute Colorimetric")});
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* form = new QFormLayout(this);
  form->addRow(tr("Quality"), qualityComboBox);
  form->addRow(tr("Colour space"), colorSpaceComboBox);
  form->addRow(tr("Rendering intent"), intentComboBox);
  form->addRow(buttons);
  loadSettings();
}

void CSettingsDlg::loadSettings() {
  QSettings settings(settingsPath, QSettings::IniFormat);
  settings.beginGroup(QStringLiteral("qorzusession"));
  // Preferences never stored show their defaults, as the main window uses them.
  const std::tuple<const char*, QComboBox*, int> keys[] = {
      {"colorspce", colorSpaceComboBox, 0}, {"intent", intentComboBox, 0}, {"quality", qualityComboBox, 2}};
  for (const auto& [key, box, fallback] : keys)
    box->setCurrentIndex(settings.value(QLatin1String(key), fallback).toInt());
}
