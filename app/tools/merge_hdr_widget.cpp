/*
 * Collects source files for an HDR merge and checks that they match before handing them on.
 * onStartMergeHDR compares suffixes and starts a timer whose ticks request an icon of one file at
 * a time; onIPClientUpdateHDRIcon gathers the codes and source sizes from the answers. After the
 * last one the files go to the main window, or a message says why not. m_fileList keeps the order
 * of choice while the list widget is sorted, so the two are matched by text, not by row. endCheck
 * ends a check and resets its counters.
 */
#include "merge_hdr_widget.h"

#include "file_dialog_seam.h"
#include "information_dlg.h"
#include "ip_client.h"
#include "main_window.h"
#include "settings_path.h"

#include <QFileInfo>
#include <QHideEvent>
#include <QMouseEvent>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

namespace {

const QString kSession = QStringLiteral("qorzusession");
constexpr int kIconSide = 10;
constexpr int kTickMs = 80;
// Presses above this line move the frameless window.
constexpr int kDragBandHeight = 30;

// The filter entries, translated where they are shown.
const char* const kFilters[] = {
    QT_TRANSLATE_NOOP("CMergeHDRWidget",
                      "Images (*.jpg *.jpeg *.jpe *.bmp *.gif *.tif *.tiff *.png  *.crw *.cr2 *.nef *.nrw *.arw *.srf "
                      "*.sr2 *.pef *.orf *.rw2 *.raw *.raf *.dng *.mef *.rwl *.kdc *.fff)"),
    QT_TRANSLATE_NOOP("CMergeHDRWidget", "JPEG files (*.jpg *.jpeg *.jpe)"),
    QT_TRANSLATE_NOOP("CMergeHDRWidget", "Windows Bitmap files (*.bmp)"),
    QT_TRANSLATE_NOOP("CMergeHDRWidget", "Compuserv GIFs (*.gif)"),
    QT_TRANSLATE_NOOP("CMergeHDRWidget", "Tagged Image File Format (*.tif *.tiff)"),
    QT_TRANSLATE_NOOP("CMergeHDRWidget", "Portable Network Graphics files (*.png)"),
    QT_TRANSLATE_NOOP("CMergeHDRWidget", "Canon RAWs (*.crw *.cr2)"),
    QT_TRANSLATE_NOOP("CMergeHDRWidget", "Nikon RAWs (*.nef *.nrw)"),
    QT_TRANSLATE_NOOP("CMergeHDRWidget", "Sony RAWs (*.arw *.srf *.sr2)"),
    QT_TRANSLATE_NOOP("CMergeHDRWidget", "Pentax RAWs (*.pef)"),
    QT_TRANSLATE_NOOP("CMergeHDRWidget", "Olympus RAWs (*.orf)"),
    QT_TRANSLATE_NOOP("CMergeHDRWidget", "Panasonic RAWs (*.rw2 *.raw)"),
    QT_TRANSLATE_NOOP("CMergeHDRWidget", "Fuji RAWs (*.raf)"),
    QT_TRANSLATE_NOOP("CMergeHDRWidget", "Digital Negative (*.dng)"),
    QT_TRANSLATE_NOOP("CMergeHDRWidget", "Mamiya RAWs (*.mef)"),
    QT_TRANSLATE_NOOP("CMergeHDRWidget", "Leica RAWs (*.rwl)"),
    QT_TRANSLATE_NOOP("CMergeHDRWidget", "Kodak RAWs (*.kdc)"),
    QT_TRANSLATE_NOOP("CMergeHDRWidget", "Hasselblad RAWs (*.fff)"),
    QT_TRANSLATE_NOOP("CMergeHDRWidget", "Imacon RAWs (*.fff)"),
};

// The text after the last dot of the file name, upper-cased; empty without a dot.
QString upperSuffix(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : name.mid(dot + 1).toUpper();
}

// The path without its last component.
QString folderOf(const QString& path) { return QFileInfo(path).path(); }

}  // namespace

CMergeHDRWidget::CMergeHDRWidget(QWidget* parent, CMainWindow* mainWindow)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowSystemMenuHint), m_mainWindow(mainWindow) {
  setupUi(this);
  // The outline picture gives the window its shape; the form's fixed size prevails.
  tarnwick::shapeToPicture(*this, QPixmap(QStringLiteral(":/res/tarnwick/Images/Alignment/Alignment_bk.png")));
  clearAllPushButton->hide();
  fileNamesListWidget->setSortingEnabled(true);

  for (int i = 0; i < int(m_ringFrames.size()); ++i)
    m_ringFrames[i] = QPixmap(QStringLiteral(":/res/tarnwick/Images/MergeHDRWidget/Rings/0%1.png").arg(i + 1));
  m_iconTimer = new QTimer(this);
  m_iconTimer->setInterval(kTickMs);

  connect(startMergeHDRPushButton, &QPushButton::clicked, this, &CMergeHDRWidget::onStartMergeHDR);
  connect(cancelMergeHDR_Btn, &QPushButton::clicked, this, &CMergeHDRWidget::onCancelMergeHDRWidget);
  connect(selectImagePushButton, &QPushButton::clicked, this, &CMergeHDRWidget::onSelectImage);
  connect(PushButton_addimage, &QPushButton::clicked, this, &CMergeHDRWidget::onAddImage);
  connect(removeImagesPushButton, &QPushButton::clicked, this, &CMergeHDRWidget::onRemoveCurrentSelectedFile);
  connect(clearAllPushButton, &QPushButton::clicked, this, &CMergeHDRWidget::onClearAll);
  linkCurrentRow(true);
  connect(m_iconTimer, &QTimer::timeout, this, &CMergeHDRWidget::onWaitLoadImagesIcon);
  connect(g_pIPClient, &Zal::CIPClient::updateHDRIcon, this, &CMergeHDRWidget::onIPClientUpdateHDRIcon);
  for (QPushButton* button : {selectImagePushButton, removeImagesPushButton, clearAllPushButton, cancelMergeHDR_Btn,
                              startMergeHDRPushButton})
    connect(button, &QPushButton::clicked, this, &CMergeHDRWidget::onMouseMoveFilter);
  updateButtons();
}

int CMergeHDRWidget::exec() { return tarnwick::execModal(*this, *this); }

QAbstractButton* CMergeHDRWidget::answerButton(tarnwick::DialogAnswer answer) const {
  if (answer == tarnwick::DialogAnswer::Ok) return startMergeHDRPushButton;
  if (answer == tarnwick::DialogAnswer::Cancel) return cancelMergeHDR_Btn;
  return nullptr;
}

void CMergeHDRWidget::onClearAll() {
  endCheck();
  m_fileList.clear();
  fileNamesListWidget->clear();
  updateButtons();
}

// Derives the button states from the number of files. One file can be removed but not merged,
// which takes two. An empty list also puts the options back to alignment on and deghosting off;
// with one file they are disabled but keep their ticks.
void CMergeHDRWidget::updateButtons() {
  const int n = m_fileList.size();
  startMergeHDRPushButton->setEnabled(n >= 2);
  removeImagesPushButton->setEnabled(n >= 1);
  clearAllPushButton->setEnabled(n >= 1);
  if (n == 0) {
    alignmentCheckBox->setChecked(true);
    deghostingCheckBox->setChecked(false);
  }
  alignmentCheckBox->setEnabled(n >= 2);
  deghostingCheckBox->setEnabled(n >= 2);
}

// Callers may link twice in a row, as refreshFileList followed by showChosenFiles does; the unique
// connection keeps onChangeCurrentRow from then running twice for one change.
void CMergeHDRWidget::linkCurrentRow(bool linked) {
  if (linked)
    connect(fileNamesListWidget, &QListWidget::currentRowChanged, this, &CMergeHDRWidget::onChangeCurrentRow,
            Qt::UniqueConnection);
  else
    disconnect(fileNamesListWidget, &QListWidget::currentRowChanged, this, &CMergeHDRWidget::onChangeCurrentRow);
}

void CMergeHDRWidget::refreshFileList() {
  // Clearing and refilling can move the current row, so the slot is cut off meanwhile and
  // m_currentRow is read once afterwards.
  linkCurrentRow(false);
  fileNamesListWidget->clear();
  fileNamesListWidget->addItems(m_fileList);
  if (!m_fileList.isEmpty()) m_currentRow = fileNamesListWidget->currentRow();
  linkCurrentRow(true);
}

// Browses for files, starting in the folder of the last opened one, or in Documents if none is
// stored. The row signal is left unlinked, so a caller must go on to showChosenFiles, which links
// it again even for an empty list.
QStringList CMergeHDRWidget::askForFiles() {
  linkCurrentRow(false);
  QString folder;
  {
    QSettings settings(settingsPath, QSettings::IniFormat);
    settings.beginGroup(kSession);
    folder = settings.contains(QStringLiteral("lastopenpath"))
                 ? folderOf(settings.value(QStringLiteral("lastopenpath")).toString())
                 : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  }
  QStringList filters;
  for (const char* filter : kFilters) filters << tr(filter);
  return tarnwick::chooseFiles(this, {false, tr("Open File"), folder, filters.join(QStringLiteral(";; "))});
}

void CMergeHDRWidget::showChosenFiles() {
  updateButtons();
  if (!m_fileList.isEmpty()) {
    refreshFileList();
    fileNamesListWidget->setCurrentRow(0);
    m_currentRow = fileNamesListWidget->currentRow();
  }
  linkCurrentRow(true);
}

void CMergeHDRWidget::onSelectImage() {
  // A cancelled browse leaves an empty list.
  m_fileList.clear();
  fileNamesListWidget->clear();
  updateButtons();
  const QStringList chosen = askForFiles();
  if (!chosen.isEmpty()) {
    QSettings settings(settingsPath, QSettings::IniFormat);
    settings.beginGroup(kSession);
    settings.setValue(QStringLiteral("lastopenpath"), chosen.first());
    settings.setValue(QStringLiteral("recentlyfileflag"), false);
  }
  m_fileList = chosen;
  m_fileList.removeDuplicates();
  showChosenFiles();
}

void CMergeHDRWidget::onAddImage() {
  const QStringList chosen = askForFiles();
  // Files already listed move to the front with the new ones, in the order they were chosen.
  QStringList front = chosen;
  front.removeDuplicates();
  for (const QString& path : front) m_fileList.removeAll(path);
  // With a, b, c listed, choosing c and d gives c, d, a, b. A cancelled browse leaves the list as
  // it was.
  m_fileList = front + m_fileList;
  showChosenFiles();
}

void CMergeHDRWidget::onRemoveCurrentSelectedFile() {
  if (m_currentRow < 0 || m_fileList.isEmpty()) return;
  linkCurrentRow(false);
  // The widget is sorted, so its row says nothing about the list's order: the text does.
  if (QListWidgetItem* item = fileNamesListWidget->item(m_currentRow)) {
    // One removal is enough, as onSelectImage and onAddImage keep the list without duplicates.
    m_fileList.removeOne(item->text());
    // takeItem hands the item over to the caller, who has to delete it.
    delete fileNamesListWidget->takeItem(m_currentRow);
  }
  linkCurrentRow(true);
  // The slot was unlinked during the removal, so the new row is read here.
  m_currentRow = fileNamesListWidget->currentRow();
  updateButtons();
}

// Switches the controls together, whatever the list holds; endCheck therefore calls updateButtons
// after enabling them.
void CMergeHDRWidget::setControlsEnabled(bool enabled) {
  for (QWidget* control : std::initializer_list<QWidget*>{
           alignmentCheckBox, deghostingCheckBox, selectImagePushButton, removeImagesPushButton, clearAllPushButton,
           cancelMergeHDR_Btn, startMergeHDRPushButton, PushButton_addimage})
    control->setEnabled(enabled);
}

void CMergeHDRWidget::onStartMergeHDR() {
  if (m_fileList.size() < 2 || m_checking) return;
  for (const QString& path : m_fileList) {
    const QString suffix = upperSuffix(path);
    if (suffix == QLatin1String("HDR") || suffix == QLatin1String("EXR")) {
      showMismatch();
      return;
    }
  }
  // Comparing neighbours is enough, since equality carries along the list. The text counts, not
  // the format: JPG and JPEG are taken as different.
  for (int i = 0; i + 1 < m_fileList.size(); ++i)
    if (upperSuffix(m_fileList[i]) != upperSuffix(m_fileList[i + 1])) {
      showMismatch();
      return;
    }
  // The request counter and the results are not reset here, because endCheck clears them when a
  // check ends.
  m_checking = true;
  setControlsEnabled(false);
  waitInfo->setText(tr("Checking..."));
  waitInfo->show();
  m_ringFrame = 0;
  rings->setPixmap(m_ringFrames[0]);
  m_iconTimer->start(kTickMs);
}

// A tick shows the next ring picture and sends at most one request, and that only when the client
// is idle. Five files thus take at least five ticks, 400 ms. Once the last request is out, the
// ticks just keep the ring turning until endCheck stops the timer.
void CMergeHDRWidget::onWaitLoadImagesIcon() {
  rings->setPixmap(m_ringFrames[m_ringFrame]);
  m_ringFrame = (m_ringFrame + 1) % int(m_ringFrames.size());
  if (m_fileList.isEmpty() || m_nextRequest >= m_fileList.size() || g_pIPClient->isHDRIconBusy()) return;
  g_pIPClient->importHDRIcon(m_fileList[m_nextRequest], kIconSide, kIconSide, m_nextRequest, 0);
  // Counts the requests sent; endCheck subtracts the answers received to find one still in flight.
  ++m_nextRequest;
}

// Adds one answer to the results and, after the last, judges the whole set: unreadable files are
// named first, then differing sizes are reported, and otherwise the files are handed over.
void CMergeHDRWidget::onIPClientUpdateHDRIcon(int, const QImage&, int code, int sourceWidth, int sourceHeight) {
  // Only one request is in flight, so answers come in request order; one that belongs to an
  // abandoned check is dropped.
  if (m_abandonedReplies > 0) {
    --m_abandonedReplies;
    return;
  }
  if (!m_checking) return;
  // Answers come in request order, so entry i of the three lists belongs to m_fileList[i].
  m_widths << sourceWidth;
  m_heights << sourceHeight;
  m_codes << code;
  // With three files, the second answer finds m_nextRequest at 2 and waits for more; the third
  // finds 3 and goes on.
  if (m_nextRequest != m_fileList.size()) return;

  // Every answer is in.
  const QList<int> widths = m_widths, heights = m_heights, codes = m_codes;
  // Clears the members, hence the copies above. It runs before the message boxes, so the controls
  // are already enabled again when one closes.
  endCheck();
  QStringList unreadable;
  for (int i = 0; i < codes.size(); ++i)
    if (codes[i] < 0) unreadable << QFileInfo(m_fileList.value(i)).fileName();
  if (!unreadable.isEmpty()) {
    showUnreadable(unreadable);
    return;
  }
  // Width and height must both agree: 6000 x 4000 and 4000 x 6000 do not match.
  for (int i = 0; i + 1 < widths.size(); ++i)
    if (widths[i] != widths[i + 1] || heights[i] != heights[i + 1]) {
      showMismatch();
      return;
    }
  handOver();
}

// May be called with no check running, as from hideEvent or onClearAll; it then just resets the
// counter and the results. In a running check, three requests sent and two answered leave one
// abandoned answer; after a complete check the difference is 0.
void CMergeHDRWidget::endCheck() {
  if (m_checking) {
    m_iconTimer->stop();
    // A request still in flight answers later; that answer is not part of the next check.
    m_abandonedReplies += m_nextRequest - m_widths.size();
    m_checking = false;
    waitInfo->clear();
    rings->clear();
    setControlsEnabled(true);
    updateButtons();
  }
  // These resets come after the block above, which still needs the counter and the number of
  // answers.
  m_nextRequest = 0;
  m_widths.clear();
  m_heights.clear();
  m_codes.clear();
}

void CMergeHDRWidget::showMismatch() {
  CInformationDlg message(this, tr("The source images resolution and format must be consistent for HDR process to "
                                   "work!"));
  message.setMessage(7);
  message.exec();
}

void CMergeHDRWidget::showUnreadable(const QStringList& names) {
  const QString list = names.join(QStringLiteral(", "));
  CInformationDlg message(this, tr("Cannot read %1").arg(list));
  message.setMessage(4);
  message.setDetail(list);
  message.exec();
}

void CMergeHDRWidget::handOver() {
  m_align = alignmentCheckBox->isChecked();
  m_deghost = deghostingCheckBox->isChecked();
  {
    // The block closes the settings before mergeFiles runs, so the values are written out by then.
    QSettings settings(settingsPath, QSettings::IniFormat);
    settings.beginGroup(kSession);
    settings.setValue(QStringLiteral("lastopendir"), folderOf(m_fileList.last()));
    settings.setValue(QStringLiteral("recentlyfileflag"), true);
  }
  m_mainWindow->mergeFiles(m_fileList, m_align, m_deghost);
  hide();
}

// A spontaneous hide comes from the window system, such as minimizing, and lets the check go on.
void CMergeHDRWidget::hideEvent(QHideEvent* event) {
  // Closing the chooser abandons a check, so the next one starts from the first file.
  if (!event->spontaneous()) endCheck();
  QDialog::hideEvent(event);
}

void CMergeHDRWidget::mousePressEvent(QMouseEvent* event) {
  // A press at y 29 is passed to m_drag, one at y 30 is not.
  if (event->pos().y() < kDragBandHeight) m_drag.press(*event);
}

void CMergeHDRWidget::mouseReleaseEvent(QMouseEvent*) { m_drag.stop(); }

void CMergeHDRWidget::mouseMoveEvent(QMouseEvent* event) { m_drag.move(*this, *event); }
