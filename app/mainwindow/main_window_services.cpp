// Undo and redo routing, the modified mark, the save preferences, the entry slots of the menus and
// tool bar, and the image name.
#include "main_window.h"

#include "about_application_dlg.h"
#include "algorithm_widget.h"
#include "batch_dialog.h"
#include "information_dlg.h"
#include "ip_client.h"
#include "merge_hdr_widget.h"
#include "render_view_widget.h"
#include "settings_dlg.h"
#include "settings_path.h"
#include "share_view.h"
#include "update_check.h"
#include "update_dlg.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTransform>
#include <QUrl>

namespace {
// The online manual, unless the settings name another page.
const QString kManualUrl = QStringLiteral("https://tarnwick.example.org/manual");
}  // namespace

// Once a step is undone there is something to redo, so redo is switched on first. The panel does
// the undoing itself; this slot only keeps the button, the menu action and the flag in step.
void CMainWindow::onUndo() {
  if (!ui.pButton_redo->isEnabled()) {
    ui.pButton_redo->setEnabled(true);
    action(tr("Redo"))->setEnabled(true);
    m_redoEnabled = true;
  }
  // A true result is taken to mean that no further step is left: undo is switched off and the
  // panel counts as unmodified. The window's own m_modified is not set here.
  if (m_pAlgorithmsWidget->undo()) {
    ui.pButton_undo->setEnabled(false);
    action(tr("Undo"))->setEnabled(false);
    m_undoEnabled = false;
    m_pAlgorithmsWidget->setModified(false);
  }
}

// The mirror image of onUndo, except that reaching the last step leaves the panel's modified state
// alone.
void CMainWindow::onRedo() {
  if (!ui.pButton_undo->isEnabled()) {
    m_undoEnabled = true;
    ui.pButton_undo->setEnabled(true);
    action(tr("Undo"))->setEnabled(true);
  }
  if (m_pAlgorithmsWidget->redo()) {
    action(tr("Redo"))->setEnabled(false);
    ui.pButton_redo->setEnabled(false);
    m_redoEnabled = false;
  }
}

// Flag, button and action must change together, because onUndo and onRedo test only the button.
// The action is asked for by its translated text, so that text must match the one it was created
// with.
void CMainWindow::setUndoEnabled(bool enabled) {
  m_undoEnabled = enabled;
  ui.pButton_undo->setEnabled(enabled);
  action(tr("Undo"))->setEnabled(enabled);
}

void CMainWindow::setRedoEnabled(bool enabled) {
  m_redoEnabled = enabled;
  ui.pButton_redo->setEnabled(enabled);
  action(tr("Redo"))->setEnabled(enabled);
}

void CMainWindow::resetUndoRedo() {
  setUndoEnabled(false);
  setRedoEnabled(false);
}

// m_modified is the flag that decides whether opening, dropping or merging files asks to save
// first; the window attribute is only the visible mark.
void CMainWindow::setModified(bool modified) {
  m_modified = modified;
  markWindowModified(modified);
}

void CMainWindow::markWindowModified(bool modified) { setAttribute(Qt::WA_WindowModified, modified); }

// Takes the mark from the panel, not from the argument. m_modified keeps its value, so the mark
// and the save prompt can differ.
void CMainWindow::updateCompareActions(bool) { markWindowModified(m_pAlgorithmsWidget->isModified()); }

void CMainWindow::getColorSettings(int& colorSpace, int& intent, int& quality) const {
  colorSpace = m_colorSpace;
  intent = m_intent;
  quality = m_quality;
}

// The members take effect with the next import, which passes on the colour space and intent; the
// file keeps the values for later runs.
void CMainWindow::saveColorSettings(int colorSpace, int intent, int quality) {
  m_colorSpace = colorSpace;
  m_intent = intent;
  m_quality = quality;
  QSettings settings(settingsPath, QSettings::IniFormat);
  settings.beginGroup(kSessionGroup);
  // The key's spelling belongs to the file format, so code that reads this value must use the same
  // one.
  settings.setValue(QStringLiteral("colorspce"), colorSpace);
  settings.setValue(QStringLiteral("intent"), intent);
  settings.setValue(QStringLiteral("quality"), quality);
}

// The combo box positions themselves are stored, so reordering their entries would change what
// saved settings mean. The dialog object is kept between runs, hence a cancelled one reloads the
// saved values to drop the user's changes.
void CMainWindow::showSettings() {
  if (m_pSettingsDlg->exec() == QDialog::Accepted)
    saveColorSettings(m_pSettingsDlg->colorSpaceComboBox->currentIndex(),
                      m_pSettingsDlg->intentComboBox->currentIndex(), m_pSettingsDlg->qualityComboBox->currentIndex());
  else
    m_pSettingsDlg->loadSettings();
}

void CMainWindow::getToneMappingParams(int mode, QVector<int>& out) const {
  m_pAlgorithmsWidget->getToneMappingParams(mode, out);
}

void CMainWindow::endPanelPicker() { m_pAlgorithmsWidget->setMousePickerEnabled(); }

void CMainWindow::onHomePage() {
  QSettings settings(settingsPath, QSettings::IniFormat);
  QDesktopServices::openUrl(QUrl(settings.value(QStringLiteral("qorzusession/helpUrl"), kManualUrl).toString()));
}

// With unsaved changes only the save prompt is started, with 9 as the code for this action, and
// the chooser does not open here.
void CMainWindow::onMergeHDRImage() {
  if (m_modified) {
    askToSave(9, 0);
    return;
  }
  // The chooser is reused, so files from its previous run must be cleared first.
  m_pMergeHDRWidget->onClearAll();
  m_pMergeHDRWidget->exec();
}

void CMainWindow::onBatch() {
  m_pBatch->initBatch();
  m_pBatch->exec();
}

void CMainWindow::onAboutTarnwick() {
  CAboutApplicationDlg about(this);
  about.exec();
}

// Scales the preview to the share dialog's size, using the full picture's width and height for the
// proportions, then turns it. fit is 0 for a picture within 480 by 400, 1 when the width was set
// to the limit and -1 when the height was; a quarter turn swaps the last two, as the sides change
// places.
QImage sharePreview(const QImage& preview, int width, int height, int rotation, int& fit) {
  const bool sideways = rotation == 90 || rotation == 270;
  QImage picture;
  if (width <= 480 && height <= 400) {
    picture = preview.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    fit = 0;
  } else if (width > height) {
    // Adding 0.5 makes the division a floating-point one; whole numbers would give 0 here. For
    // 6000 by 4000 the height is 4000 / 6000.5 * 480 = 319.97, cut to 319.
    picture = preview.scaled(480, int(height / (width + 0.5) * 480), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    fit = sideways ? -1 : 1;
  } else {
    picture = preview.scaled(int(width / (height + 0.5) * 400), 400, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    fit = sideways ? 1 : -1;
  }
  // QTransform turns clockwise on screen, so 360 - rotation turns the picture counter-clockwise by
  // rotation: 90 becomes 270 clockwise.
  return picture.transformed(QTransform().rotate(360 - rotation), Qt::SmoothTransformation);
}

void CMainWindow::onShare() {
  CShareView share(this, this);
  int w = 0, h = 0;
  g_pIPClient->getShareImageSize(w, h);
  QVector<double> cut;
  m_pRenderWidget->getCutRect(cut);
  // value(4) gives 0 when the list is shorter, so an empty answer counts as no crop. With a crop,
  // the size on view replaces the one from the engine client.
  if (cut.value(4) != 0) {
    w = m_pRenderWidget->imageSize().width();
    h = m_pRenderWidget->imageSize().height();
  }
  int fit = 0;
  const QImage picture = sharePreview(m_pAlgorithmsWidget->smallPreview(), w, h, m_pRenderWidget->m_rotation, fit);
  share.setImage(picture, fit);
  share.exec();
}

void CMainWindow::onCheckUpdate() {
  // Every result other than 1 ends in the same message, whatever the cause.
  if (checkForUpdate("tarnwick") != 1) {
    CInformationDlg message(this, QString());
    message.setMessage(21);
    message.exec();
    return;
  }
  UpdateInfoList list;
  readPatchList(list);
  CUpdateDlg dialog(this, true);
  dialog.setUpdateInfo(list);
  // No updater comes with the program: an accepted update is only logged.
  if (dialog.exec() == QDialog::Accepted && dialog.getResult() == 1) qInfo("An update was accepted; install it from the download folder.");
}

// Keeps the full name in m_imageName and shortens only the label: "landscape_01" shows as "
// landscape_..." with the whole name as tooltip, while a name of exactly ten characters is shown
// in full.
void CMainWindow::setImageName(const QString& name) {
  m_imageName = name;
  if (name.size() > 10) {
    // Both parts are filled in by one arg call, so a name that contains "%2" is not expanded
    // again.
    ui.label_ImageName->setText(QStringLiteral(" %1%2").arg(name.left(10), QStringLiteral("...")));
    ui.label_ImageName->setToolTip(name);
  } else {
    ui.label_ImageName->setText(name);
  }
}
