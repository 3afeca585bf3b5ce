/*
 * Builds the preferences dialog over a background picture and fills its three combo boxes from the
 * settings file. The constructor creates the controls at fixed places, styles them by object name,
 * cuts the window to the shape of the picture and ends with loadSettings(). OK and Cancel only
 * accept or reject; nothing here writes the choices back. Mouse events go to a shared drag helper,
 * since a frameless window has no title bar to move it by.
 */
#include "settings_dlg.h"

#include "settings_path.h"

#include <QBitmap>
#include <QComboBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QSettings>

#include <tuple>

namespace {

const QString kImages = QStringLiteral(":/res/tarnwick/Images/");
constexpr int kTitleBand = 30;

// The combo boxes and buttons over the background picture, which carries the labels.
QString dialogStyleSheet() {
  // arg() replaces each %1 with the picture folder. The # selectors match object names, so
  // renaming the dialog or a button in code without changing them here loses its pictures.
  return QStringLiteral(
             "QDialog#SettingsDialog { background-image: url(%1Settings/background.png); }"
             "QComboBox { border: none; min-width: 335px; min-height: 23px; padding-left: 3px;"
             "  font: 12px \"Arial\"; color: rgb(180, 180, 180); border-image: url(%1Settings/comboBoxBackground.png); }"
             "QComboBox:disabled { color: rgb(100, 100, 100); }"
             "QComboBox::drop-down { width: 25px; height: 23px; border: none;"
             "  image: url(%1Settings/select_default.png); }"
             "QComboBox::drop-down:hover { image: url(%1Settings/select_hover.png); }"
             "QComboBox::drop-down:pressed { image: url(%1Settings/select_pressed.png); }"
             "QComboBox QAbstractItemView { border: none; font: 15px \"Arial\"; color: rgb(200, 200, 200);"
             "  background-color: rgb(76, 76, 76); selection-background-color: lightgray; }"
             "QPushButton { border: none; }"
             "QPushButton#okButton { border-image: url(%1WarningDlg/btnOk_default.png); }"
             "QPushButton#okButton:hover { border-image: url(%1WarningDlg/btnOk_hover.png); }"
             "QPushButton#okButton:pressed { border-image: url(%1WarningDlg/btnOk_pressed.png); }"
             "QPushButton#cancelButton { border-image: url(%1WarningDlg/btnCacel_default.png); }"
             "QPushButton#cancelButton:hover { border-image: url(%1WarningDlg/btnCacel_hover.png); }"
             "QPushButton#cancelButton:pressed { border-image: url(%1WarningDlg/btnCacel_pressed.png); }")
      .arg(kImages);
}

QComboBox* comboBox(QWidget* parent, const char* name, const QRect& geometry, const QStringList& entries) {
  // The parent owns the box and deletes it; the dialog's pointers must not be deleted separately.
  auto* box = new QComboBox(parent);
  box->setObjectName(QLatin1String(name));
  box->setGeometry(geometry);
  box->setMinimumSize(338, 23);
  box->addItems(entries);
  return box;
}

QPushButton* pictureButton(QWidget* parent, const char* name, const QRect& geometry) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(geometry);
  // Clicking a button leaves the keyboard focus on the combo boxes. With autoDefault off, Enter
  // goes to the button that the constructor makes the default.
  button->setFocusPolicy(Qt::NoFocus);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

// The order of the entries is the stored format: the settings keep an index, so quality 2 means
// High. Inserting or moving an entry changes the meaning of files already written. The places must
// also fit the labels painted into the background.
CSettingsDlg::CSettingsDlg(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint),
      qualityComboBox(comboBox(this, "qualityComboBox", {144, 84, 343, 23}, {tr("Low"), tr("Middle"), tr("High")})),
      colorSpaceComboBox(comboBox(this, "colorSpaceComboBox", {144, 176, 343, 23},
                                  {tr("sRGB"), tr("Adobe RGB"), tr("ProPhoto")})),
      intentComboBox(comboBox(this, "intentComboBox", {144, 209, 343, 23},
                              {tr("Perceptual"), tr("Relative Colorimetric"), tr("Saturation"),
                               tr("Absolute Colorimetric")})),
      okButton(pictureButton(this, "okButton", {324, 264, 67, 23})),
      cancelButton(pictureButton(this, "cancelButton", {411, 264, 67, 23})) {
  setObjectName(QStringLiteral("SettingsDialog"));
  setWindowTitle(tr("Preferences"));
  setSizeGripEnabled(false);
  QFont face(QStringLiteral("Lucida Grande"), 12);
  face.setStyleStrategy(QFont::PreferAntialias);
  setFont(face);
  setStyleSheet(dialogStyleSheet());
  okButton->setDefault(true);
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

  const QPixmap background(kImages + QStringLiteral("Settings/background.png"));
  // The fixed size stands in when the picture is missing, so the controls still fit: the buttons
  // end at row 287 of 295.
  const QSize size = background.isNull() ? QSize(520, 295) : background.size();
  setFixedSize(size);
  if (!background.isNull()) {
    // The mask makes transparent corners of the picture part of neither the window nor its click
    // area. A picture without transparency gives a null mask, and the full rectangle is used.
    const QBitmap alpha = background.mask();
    setMask(alpha.isNull() ? QRegion(background.rect()) : QRegion(alpha));
  }
  loadSettings();
}

// Can be called again to throw away unsaved choices, as it sets all three boxes from the file.
void CSettingsDlg::loadSettings() {
  QSettings settings(settingsPath, QSettings::IniFormat);
  settings.beginGroup(QStringLiteral("qorzusession"));
  // Preferences never stored show their defaults, as the main window uses them; an index outside a
  // list shows the default too.
  const std::tuple<const char*, QComboBox*, int> keys[] = {
      {"colorspce", colorSpaceComboBox, 0}, {"intent", intentComboBox, 0}, {"quality", qualityComboBox, 2}};
  for (const auto& [key, box, fallback] : keys) {
    const int index = settings.value(QLatin1String(key), fallback).toInt();
    // An index of 3 for the three-entry quality list is out of range and falls back to 2; text
    // that is not a number reads as 0.
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : fallback);
  }
}

void CSettingsDlg::mousePressEvent(QMouseEvent* event) {
  // Only a press in the top 30 pixels begins a drag. Moves and releases are passed on from
  // anywhere, because the pointer may leave the band during a drag.
  if (event->pos().y() < kTitleBand) m_drag.press(*event);
}

void CSettingsDlg::mouseMoveEvent(QMouseEvent* event) { m_drag.move(*this, *event); }

void CSettingsDlg::mouseReleaseEvent(QMouseEvent*) { m_drag.stop(); }
