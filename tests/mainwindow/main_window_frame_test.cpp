// The window's form, actions, menus and its three states.
#include "main_window_fixture.h"

#include "algorithm_widget.h"
#include "render_view_widget.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QStringList>

namespace mainwindow_testing {
namespace {

// One expected menu entry. The text is also the key by which window.action() finds the action, and
// the order of the rows is the order expected in the menus.
struct SActionCase {
  const char* menu;
  const char* text;
  QKeySequence shortcut;
  bool enabled;
};

// A Qt message handler is a plain function and cannot capture anything, so the warnings are
// collected in a global. It keeps its content between tests and must be cleared before use.
QStringList g_warnings;

// While installed, this replaces the handler that was there before, so messages of other types are
// dropped without being printed.
void recordWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtWarningMsg) g_warnings << text;
}

// The shown window records unsaved changes without a marker in its fixed title, and so without
// Qt's warning about a title that has no place for one.
TEST_F(MainWindowTest, UnsavedChangesKeepTheTitleAndWarnNothing) {
  CMainWindow& window = newWindow();
  window.show();
  g_warnings.clear();
  const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
  window.setModified(true);
  // The flag is read into a local because it is cleared again before the checks run.
  const bool marked = window.isWindowModified();
  window.setModified(false);
  // The earlier handler is put back before the first check, so output from the checks and from
  // later tests takes its usual way.
  qInstallMessageHandler(previous);
  EXPECT_TRUE(marked);
  EXPECT_FALSE(window.isWindowModified());
  EXPECT_EQ(window.windowTitle(), "Tarnwick v1.0.1");
  EXPECT_TRUE(g_warnings.isEmpty()) << qPrintable(g_warnings.join('\n'));
}

TEST_F(MainWindowTest, ActionsSitInTheirMenusWithShortcutsIconsAndFirstState) {
  // The enabled column describes a window without an image: Save, Save as and the whole Processing
  // menu are off, while the entries that need no open image are on.
  const SActionCase cases[] = {
      {"File", "Create HDR", QKeySequence("Ctrl+H"), true},
      {"File", "Open a File", QKeySequence(QKeySequence::Open), true},
      {"File", "Save", QKeySequence(QKeySequence::Save), false},
      {"File", "Save as", QKeySequence("Ctrl+Shift+S"), false},
      {"File", "Exit", QKeySequence("Ctrl+Q"), true},
      {"Processing", "Crop", QKeySequence("Shift+C"), false},
      {"Processing", "Rotate (right)", QKeySequence("Ctrl+R"), false},
      {"Processing", "Rotate (left)", QKeySequence("Ctrl+L"), false},
      {"Processing", "Fit to Window", QKeySequence("["), false},
      {"Processing", "1:1", QKeySequence("]"), false},
      {"Processing", "Undo", QKeySequence(QKeySequence::Undo), false},
      {"Processing", "Redo", QKeySequence(QKeySequence::Redo), false},
      {"Batch", "Batch", QKeySequence("Ctrl+B"), true},
      {"Help", "Check For Updates", QKeySequence(), true},
      {"Help", "Online Help", QKeySequence(), true},
      {"Help", "About", QKeySequence(), true},
  };
  CMainWindow& window = newWindow();
  EXPECT_EQ(window.windowTitle(), "Tarnwick v1.0.1");
  // With this policy Qt builds the context menu from the widget's own actions. That list must be
  // empty, so the commands are to be found in the menus and not on the window itself.
  EXPECT_TRUE(window.actions().isEmpty());
  EXPECT_EQ(window.contextMenuPolicy(), Qt::ActionsContextMenu);

  QStringList menuTitles;
  QStringList entries;
  for (QMenu* menu : window.menus()) {
    menuTitles << menu->title();
    // The menus are flattened to entries such as "File/Create HDR" and compared as one list, so a
    // missing, extra or moved action fails. A separator would add an entry with an empty text,
    // such as "File/", and fail as well.
    for (QAction* a : menu->actions()) entries << menu->title() + "/" + a->text();
  }
  EXPECT_EQ(menuTitles, QStringList({"File", "Processing", "Batch", "Help"}));
  EXPECT_FALSE(window.menuBar()->actions().isEmpty());
  EXPECT_EQ(window.menuBar()->height(), 27);

  QStringList expected;
  for (const SActionCase& c : cases) {
    SCOPED_TRACE(c.text);
    expected << QString(c.menu) + "/" + c.text;
    QAction* action = window.action(c.text);
    // A missing action has to end the test here, since the lines below dereference the pointer.
    ASSERT_NE(action, nullptr);
    // shortcut() gives just the first key of an action. Further keys, as Redo has them, show up
    // only in shortcuts(), which is checked after the loop. Standard keys depend on the platform,
    // and the table resolves them in the same way.
    EXPECT_EQ(action->shortcut(), c.shortcut);
    EXPECT_EQ(action->isEnabled(), c.enabled);
    EXPECT_FALSE(action->icon().isNull());
  }
  EXPECT_EQ(entries, expected);
  // Redo also answers the other usual keys.
  for (const char* key : {"Ctrl+Y", "Ctrl+Shift+Z"})
    EXPECT_TRUE(window.action("Redo")->shortcuts().contains(QKeySequence(key))) << key;
}

// The icon buttons of the left and the bottom bar show their command's name and its key.
TEST_F(MainWindowTest, IconButtonsShowTheirCommandAndItsKey) {
  // Undo and redo carry the platform's own keys.
  const auto keyOf = [](QKeySequence::StandardKey key) { return QKeySequence(key).toString(QKeySequence::NativeText); };
  // A tip is the command's name followed by its key in brackets, so "1:1" with the key "]" reads
  // "1:1 (])". Buttons whose command has no key, such as "Zoom in", show the bare name.
  const std::pair<const char*, QString> cases[] = {
      {"pushButton_MergeHDR", "Create HDR (Ctrl+H)"},
      {"pushButton_OpenFile", "Open a File (Ctrl+O)"},
      {"pushButton_ToolbarExport", "Save (Ctrl+S)"},
      {"pushButton_ToolbarSaveAs", "Save as (Ctrl+Shift+S)"},
      {"pushButton_ToolbarBatch", "Batch (Ctrl+B)"},
      {"pushButton_help", "Online Help"},
      {"pushButton_Share", "Share"},
      {"pushButton_Settings", "Preferences"},
      {"pushButton_effect", "Effects"},
      {"pButton_Crop", "Crop (Shift+C)"},
      {"pButton_Clockwise", "Rotate (right) (Ctrl+R)"},
      {"pButton_CounterClockwise", "Rotate (left) (Ctrl+L)"},
      {"pButton_FixImage", "Fit to Window ([)"},
      {"pButton_1to1image", "1:1 (])"},
      {"pButton_undo", "Undo (" + keyOf(QKeySequence::Undo) + ")"},
      {"pButton_redo", "Redo (" + keyOf(QKeySequence::Redo) + ")"},
      {"pButton_ZoomUP", "Zoom in"},
      {"pButton_ZoomDown", "Zoom out"},
  };
  CMainWindow& window = newWindow();
  for (const auto& [name, tip] : cases) {
    // The lookup goes by object name, so renaming a button in the form breaks this test even if
    // its tip is unchanged.
    const auto* button = window.findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    EXPECT_EQ(button->toolTip(), tip) << name;
  }
}

TEST_F(MainWindowTest, FormHoldsViewPanelAndBarsAtTheirSizes) {
  CMainWindow& window = newWindow();
  Ui::MainWindow& ui = window.form();
  // The same minimum size has to come back after a busy spell, which the test of the busy state
  // checks.
  EXPECT_EQ(window.minimumSize(), QSize(1100, 675));
  EXPECT_EQ(ui.leftToolBarWidget->size(), QSize(80, 560));
  EXPECT_EQ(ui.widget_status->maximumHeight(), 37);
  EXPECT_EQ(ui.pButton_undo->size(), QSize(76, 29));
  EXPECT_EQ(ui.pushButton_Settings->size(), QSize(46, 47));
  // The slider counts in percent: its range 1 to 200 stands for zooms from 0.01 to 2.0, and it
  // starts at 100, the original size. The zoom buttons stop at these limits.
  EXPECT_EQ(ui.horizontalSlider_statusbar->minimum(), 1);
  EXPECT_EQ(ui.horizontalSlider_statusbar->maximum(), 200);
  EXPECT_EQ(ui.horizontalSlider_statusbar->value(), 100);
  // The window is never shown here, so isVisible() would be false for every child. isHidden()
  // tells whether the widget itself is kept hidden.
  EXPECT_TRUE(ui.pushButton_compare->isHidden());
  EXPECT_TRUE(ui.label_ImageName->text().isEmpty());
  // Both the type and the object name have to match for the child to be found.
  EXPECT_NE(window.findChild<CRenderViewWidget*>("m_pRenderWidget"), nullptr);
  EXPECT_NE(window.findChild<CAlgorithmWidget*>("m_pAlgorithmsWidget"), nullptr);
  auto* strip = window.findChild<QWidget*>("m_pDirScrollArea");
  ASSERT_NE(strip, nullptr);
  EXPECT_TRUE(strip->isHidden());
  EXPECT_EQ(strip->maximumWidth(), 115);
}

// One window is taken through its states in turn: the first state, busy, ready, and back to the
// initial one. Each step relies on what the step before has left behind, so their order matters.
TEST_F(MainWindowTest, BusyFreezesTheSizeAndDisablesAllButHelpAndSettings) {
  CMainWindow& window = newWindow();
  // A size above the normal minimum of 1100 by 675 makes the frozen limits differ from the usual
  // ones, so the checks can tell them apart.
  window.resize(1300, 800);
  Ui::MainWindow& ui = window.form();
  // These controls need an image: they are off in the first state and on once the window is ready.
  // The entry buttons below start work without one, so they join the checks for the busy and ready
  // states only.
  const QList<QWidget*> imageControls = {ui.pushButton_ToolbarExport, ui.pushButton_ToolbarSaveAs,
                                         ui.pushButton_Share,         ui.horizontalSlider_statusbar,
                                         ui.pushButton_effect,        ui.pButton_Crop,
                                         ui.pButton_Clockwise,        ui.pButton_CounterClockwise,
                                         ui.pButton_FixImage,         ui.pButton_1to1image,
                                         ui.pButton_ZoomUP,           ui.pButton_ZoomDown};
  const QList<QWidget*> entryButtons = {ui.pushButton_MergeHDR, ui.pushButton_OpenFile, ui.pushButton_ToolbarBatch};

  for (QWidget* w : imageControls) EXPECT_FALSE(w->isEnabled()) << qPrintable(w->objectName());

  window.setProcessing();
  EXPECT_TRUE(window.isProcessing());
  // Equal minimum and maximum sizes are what keep the user from resizing the window while it is
  // busy.
  EXPECT_EQ(window.minimumSize(), QSize(1300, 800));
  EXPECT_EQ(window.maximumSize(), QSize(1300, 800));
  for (QMenu* menu : window.menus())
    for (QAction* a : menu->actions()) EXPECT_FALSE(a->isEnabled()) << qPrintable(a->text());
  for (QWidget* w : imageControls + entryButtons) EXPECT_FALSE(w->isEnabled()) << qPrintable(w->objectName());
  EXPECT_FALSE(ui.pButton_undo->isEnabled());
  EXPECT_TRUE(ui.pushButton_help->isEnabled());
  EXPECT_TRUE(ui.pushButton_Settings->isEnabled());

  // Ready: the size limits come back; Undo and Redo follow their flags only.
  window.setUndoEnabled(true);
  // Both flags are set while the window is still busy and are given different values, so the
  // checks after setReadyState() show that each button and its action follow their own flag.
  window.setRedoEnabled(false);
  window.setReadyState();
  EXPECT_EQ(window.minimumSize(), QSize(1100, 675));
  // QWIDGETSIZE_MAX is Qt's default maximum, meaning no upper limit.
  EXPECT_EQ(window.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
  for (QWidget* w : imageControls + entryButtons) EXPECT_TRUE(w->isEnabled()) << qPrintable(w->objectName());
  EXPECT_TRUE(ui.pButton_undo->isEnabled());
  EXPECT_TRUE(window.action("Undo")->isEnabled());
  EXPECT_FALSE(ui.pButton_redo->isEnabled());
  EXPECT_FALSE(window.action("Redo")->isEnabled());
  EXPECT_TRUE(window.action("Save")->isEnabled());

  // Gives setInitialState() a modified flag to clear; otherwise the two checks below would hold
  // without it doing anything.
  window.setModified(true);
  window.setInitialState();
  EXPECT_FALSE(window.isModified());
  EXPECT_FALSE(window.isWindowModified());
  for (QWidget* w : imageControls) EXPECT_FALSE(w->isEnabled()) << qPrintable(w->objectName());
  // Undo was on in the ready state just before, so this shows that going back to the initial state
  // switches it off.
  EXPECT_FALSE(window.action("Undo")->isEnabled());
  EXPECT_TRUE(window.action("Open a File")->isEnabled());
}

}  // namespace
}  // namespace mainwindow_testing
