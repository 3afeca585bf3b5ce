// The window's three states, the busy protocol, closing and the saved window state.
#include "main_window.h"

#include "algorithm_widget.h"
#include "information_dlg.h"
#include "ip_client.h"
#include "is_save.h"
#include "merge_hdr_widget.h"
#include "render_view_widget.h"
#include "settings_path.h"

#include <QAction>
#include <QCloseEvent>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTimer>

namespace {

// What waits for the save prompt's answer.
enum EPendingAction { kPendingNone = 0, kPendingOpen = 4, kPendingReload = 8, kPendingMerge = 9, kPendingClose = 10 };

}  // namespace

// Switches the window's commands between three states, empty, busy and ready, and carries a close
// or a save prompt through to its end. setProcessing and leaveProcessing wrap the busy and ready
// states with the panel, the wait animation and m_processing, which closeEvent checks first. A
// prompt records the action that waits for it in m_pendingAction; answering No runs it at once,
// while Yes leaves it for the save's answer in onIPClientSaveFile. A close may take several passes
// through closeEvent, because running thumbnail and import work must end first. The last pass
// writes the layout that restoreWindowState reads.
void CMainWindow::setInitialState() {
  for (const char* text : {"Create HDR", "Open a File", "Batch", "Exit", "Check For Updates", "Online Help", "About"})
    action(tr(text))->setEnabled(true);
  for (const char* text : {"Save", "Save as", "Crop", "Rotate (right)", "Rotate (left)", "Fit to Window", "1:1",
                           "Undo", "Redo"})
    action(tr(text))->setEnabled(false);
  for (QWidget* w : {ui.pushButton_MergeHDR, ui.pushButton_OpenFile, ui.pushButton_ToolbarBatch, ui.pushButton_help})
    w->setEnabled(true);
  for (QWidget* w : std::initializer_list<QWidget*>{
           ui.pushButton_ToolbarExport, ui.pushButton_ToolbarSaveAs, ui.pushButton_Share, ui.horizontalSlider_statusbar,
           ui.pushButton_effect, ui.pButton_Crop, ui.pButton_Clockwise, ui.pButton_CounterClockwise,
           ui.pButton_FixImage, ui.pButton_1to1image, ui.pButton_ZoomUP, ui.pButton_ZoomDown, ui.pButton_undo,
           ui.pButton_redo})
    w->setEnabled(false);
  m_modified = false;
  markWindowModified(false);
  m_pAlgorithmsWidget->setModified(false);
  m_pRenderWidget->clearImage(false);
}

void CMainWindow::setBusyState() {
  // Minimum and maximum both become the current size, so the window cannot be resized until
  // setReadyState puts the stored limits back.
  setMinimumSize(width(), height());
  setMaximumSize(width(), height());
  for (QAction* a : m_actions) a->setEnabled(false);
  for (QWidget* w : std::initializer_list<QWidget*>{
           ui.pushButton_MergeHDR, ui.pushButton_OpenFile, ui.pushButton_ToolbarBatch, ui.pushButton_ToolbarExport,
           ui.pushButton_ToolbarSaveAs, ui.pushButton_Share, ui.horizontalSlider_statusbar, ui.pushButton_effect,
           ui.pButton_Crop, ui.pButton_Clockwise, ui.pButton_CounterClockwise, ui.pButton_FixImage,
           ui.pButton_1to1image, ui.pButton_ZoomUP, ui.pButton_ZoomDown, ui.pButton_undo, ui.pButton_redo})
    w->setEnabled(false);
}

void CMainWindow::setReadyState() {
  setMinimumSize(m_minimumSize);
  setMaximumSize(m_maximumSize);
  for (QAction* a : m_actions) a->setEnabled(true);
  for (QWidget* w : std::initializer_list<QWidget*>{
           ui.pushButton_MergeHDR, ui.pushButton_OpenFile, ui.pushButton_ToolbarBatch, ui.pushButton_ToolbarExport,
           ui.pushButton_ToolbarSaveAs, ui.pushButton_Share, ui.horizontalSlider_statusbar, ui.pushButton_effect,
           ui.pButton_Crop, ui.pButton_Clockwise, ui.pButton_CounterClockwise, ui.pButton_FixImage,
           ui.pButton_1to1image, ui.pButton_ZoomUP, ui.pButton_ZoomDown})
    w->setEnabled(true);
  // The loop over m_actions has just enabled every action, so undo and redo must be set from their
  // flags after it. Their two buttons are left out of the list above for the same reason.
  setUndoEnabled(m_undoEnabled);
  setRedoEnabled(m_redoEnabled);
}

void CMainWindow::setProcessing() {
  setBusyState();
  m_pAlgorithmsWidget->setPanelEnabled(false);
  m_pRenderWidget->startWait();
  m_processing = true;
}

void CMainWindow::leaveProcessing() {
  m_processing = false;
  m_pRenderWidget->stopWait();
  setReadyState();
  m_pAlgorithmsWidget->setPanelEnabled(true);
}

// The action is stored before exec() because the prompt's answer is handled while exec() is still
// running, and those handlers read m_pendingAction and m_pendingParameter.
void CMainWindow::askToSave(int action, int parameter) {
  m_pendingAction = action;
  m_pendingParameter = parameter;
  m_pIsSave->exec();
}

void CMainWindow::onIsSaveYes() {
  m_pIsSave->close();
  if (onsaveFileAs()) {
    // The pending action waits for the save's answer.
    m_discardChosen = false;
    // With m_discardChosen false, a closeEvent that asked the question returns without closing.
    // The pending close stays recorded and is run by onIPClientSaveFile.
    return;
  }
  // The file dialog was cancelled: nothing is dropped, the document stays as it is.
  m_pendingAction = kPendingNone;
  m_pAlgorithmsWidget->setPanelEnabled(true);
}

void CMainWindow::onIsSaveNo() {
  m_pIsSave->close();
  // This flag tells the closeEvent waiting inside askToSave that it may go on once the prompt
  // returns.
  if (m_pendingAction == kPendingClose) m_discardChosen = true;
  runPendingAction(m_pendingParameter, m_pendingAction);
}

void CMainWindow::runPendingAction(int, int action) {
  // Cleared before the action runs, so that the answer to a later save does not run the same
  // action again.
  m_pendingAction = kPendingNone;
  switch (action) {
    case kPendingOpen:
      openFile(QString());
      break;
    case kPendingReload:
      reloadDroppedFiles();
      break;
    case kPendingMerge:
      m_pMergeHDRWidget->onClearAll();
      m_pMergeHDRWidget->show();
      break;
    default:
      // The modified flags must be down before close() below, otherwise closeEvent would ask about
      // saving a second time.
      m_modified = false;
      m_pAlgorithmsWidget->setModified(false);
      markWindowModified(false);
      saveWindowState();
      // Inside a running close this does nothing and that close goes ahead; after a save's
      // answer it closes the window.
      close();
      break;
  }
}

void CMainWindow::onIPClientSaveFile(int requestId, bool ok) {
  if (requestId != 9) return;
  // The same steps as leaveProcessing, but ending the save's wait animation and with the result
  // message shown before the panel is enabled and m_processing drops.
  m_pRenderWidget->stopSaveWait();
  setReadyState();
  CInformationDlg message(this, ok ? tr("Image is saved  successfully!") : tr("Failed to save image!"));
  message.setMessage(ok ? 1 : 2);
  if (ok) markWindowModified(false);
  message.exec();
  m_pAlgorithmsWidget->setModified(false);
  m_pAlgorithmsWidget->setPanelEnabled(true);
  m_modified = false;
  // This has to come before the pending action: a pending close calls close(), and closeEvent
  // refuses to go on while m_processing is set.
  m_processing = false;
  const int pending = m_pendingAction;
  if (pending == kPendingOpen || pending == kPendingReload || pending == kPendingMerge || pending == kPendingClose)
    runPendingAction(m_pendingParameter, pending);
}

void CMainWindow::onLoadFullImageOK(int, bool) {
  qDebug("onLoadFullImageOK");
  completeCloseAfterImport();
}

void CMainWindow::completeCloseAfterImport() {
  if (!m_closeAfterImport) return;
  // The flag is dropped before close(), so one finished import triggers one close.
  m_closeAfterImport = false;
  close();
}

void CMainWindow::completeCloseAfterIcon() {
  if (!m_closeAfterIcon) return;
  m_closeAfterIcon = false;
  // The thumbnail is done, but an import may still be running. The close is then handed on to
  // m_closeAfterImport and finished by completeCloseAfterImport.
  if (g_pIPClient->isImporting()) {
    m_closeAfterImport = true;
    g_pIPClient->cancelImport();
    return;
  }
  close();
}

void CMainWindow::closeEvent(QCloseEvent* event) {
  // Refused by default: every early return below keeps the window open, and only the last line
  // accepts the event.
  event->ignore();
  if (m_processing) {
    CInformationDlg message(this, tr("Image is being processed, please wait ..."));
    message.setMessage(3);
    message.exec();
    return;
  }
  if (m_modified) {
    m_discardChosen = false;
    askToSave(kPendingClose, 0);
    if (!m_discardChosen) return;
  }
  // Stopped only once the save question is settled, so a close given up earlier leaves the timer
  // running.
  m_iconTimer->stop();
  if (g_pIPClient->isIconBusy()) {
    m_pShutdownDlg->show();
    // onIPClientUpdateIcon sees this flag when the thumbnail arrives and calls
    // completeCloseAfterIcon, which closes again. The modified flags are cleared here so that the
    // second pass does not ask about saving.
    m_closeAfterIcon = true;
    m_modified = false;
    markWindowModified(false);
    m_pAlgorithmsWidget->setModified(false);
    return;
  }
  if (g_pIPClient->isImporting()) {
    m_closeAfterImport = true;
    g_pIPClient->cancelImport();
    return;
  }
  m_pShutdownDlg->hide();
  saveWindowState();
  event->accept();
}

void CMainWindow::restoreWindowState() {
  QSettings settings(settingsPath, QSettings::IniFormat);
  settings.beginGroup(kSessionGroup);
  const QByteArray layout = settings.value(QStringLiteral("layout")).toByteArray();
  const bool maximized = settings.value(QStringLiteral("mainWindowMaximized"), false).toBool();
  const QRect geometry = settings.value(QStringLiteral("mainWindowGeometry"), QRect(0, 0, 800, 600)).toRect();
  settings.endGroup();
  // The version 0 must equal the one given to saveState in saveWindowState, since Qt rejects a
  // layout saved under another version. On a first start there is no layout and the window keeps
  // its built-in one.
  if (!layout.isEmpty()) restoreState(layout, 0);
  if (maximized) {
    setWindowState(windowState() | Qt::WindowMaximized);
  } else {
    move(geometry.topLeft());
    resize(geometry.size());
  }
}

void CMainWindow::saveWindowState() {
  QSettings settings(settingsPath, QSettings::IniFormat);
  settings.beginGroup(kSessionGroup);
  settings.setValue(QStringLiteral("mainWindowGeometry"), geometry());
  const bool maximized = isMaximized();
  settings.remove(QStringLiteral("layout"));
  settings.setValue(QStringLiteral("layout"), saveState(0));
  settings.setValue(QStringLiteral("mainWindowMaximized"), maximized);
}
