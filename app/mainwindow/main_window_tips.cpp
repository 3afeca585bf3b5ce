// The tool tips of the window's icon buttons: the command's name and, where it has one, its key.
#include "main_window.h"

#include <QAction>
#include <QKeySequence>

void CMainWindow::setButtonTips() {
  const std::pair<QPushButton*, const char*> commands[] = {
      {ui.pushButton_MergeHDR, "Create HDR"},
      {ui.pushButton_OpenFile, "Open a File"},
      {ui.pushButton_ToolbarExport, "Save"},
      {ui.pushButton_ToolbarSaveAs, "Save as"},
      {ui.pushButton_ToolbarBatch, "Batch"},
      {ui.pushButton_help, "Online Help"},
      {ui.pButton_Crop, "Crop"},
      {ui.pButton_Clockwise, "Rotate (right)"},
      {ui.pButton_CounterClockwise, "Rotate (left)"},
      {ui.pButton_FixImage, "Fit to Window"},
      {ui.pButton_1to1image, "1:1"},
      {ui.pButton_undo, "Undo"},
      {ui.pButton_redo, "Redo"},
  };
  for (const auto& [button, name] : commands) {
    const QAction* command = action(tr(name));
    const QString key = command->shortcut().toString(QKeySequence::NativeText);
    button->setToolTip(key.isEmpty() ? command->text() : tr("%1 (%2)").arg(command->text(), key));
  }
  // Buttons without a menu command of their own.
  ui.pushButton_Share->setToolTip(tr("Share"));
  ui.pushButton_Settings->setToolTip(tr("Preferences"));
  ui.pushButton_effect->setToolTip(tr("Effects"));
  ui.pButton_ZoomUP->setToolTip(tr("Zoom in"));
  ui.pButton_ZoomDown->setToolTip(tr("Zoom out"));
}
