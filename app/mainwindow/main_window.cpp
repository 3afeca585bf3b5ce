/*
 * Builds the main window and connects its parts. The constructor reads the stored colour settings,
 * subscribes to the engine client's answers, then creates the child views, the actions, and the
 * menus and buttons that lead to the window's slots. One table describes the actions; the menus
 * and the lookup by text both work on the list made from it, so the actions have to be created
 * before the menus. Two 100 ms timers are started at the end, one of them only when the debug
 * console is configured, to pass typed lines on to the engine.
 */
#include "main_window.h"

#include "algorithm_widget.h"
#include "alignment_dlg.h"
#include "batch_dialog.h"
#include "debug_console.h"
#include "effect_widget.h"
#include "history_keys.h"
#include "information_dlg.h"
#include "ip_client.h"
#include "is_save.h"
#include "merge_hdr_widget.h"
#include "render_view_widget.h"
#include "scroll_area.h"
#include "settings_dlg.h"
#include "settings_path.h"

#include <zal/base.h>
#include <zal/console.h>

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kMenuIcons = QStringLiteral(":/res/tarnwick/Images/MenuBar/");

// One entry of the menus: menu, text, shortcut, icon, slot and whether it starts enabled.
struct SActionRow {
  // Kept untranslated, because createMenus compares it with its own untranslated titles.
  const char* menu;
  const char* text;
  QKeySequence shortcut;
  const char* icon;
  // Null for an entry whose slot does not fit this pointer type; createActions connects those
  // separately.
  void (CMainWindow::*slot)();
  bool enabled;
};

}  // namespace

CMainWindow::CMainWindow(Zal::CBase* base, const QString&, QWidget* parent)
    : QMainWindow(parent), Zal::CZalElement(base), m_commandThread(this) {
  ui.setupUi(this);

  {
    // A missing key gives 0, 0 or 2, the same values the members start with. A stored text that is
    // not a number reads as 0, for the quality too.
    QSettings settings(settingsPath, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("qorzusession"));
    m_colorSpace = settings.value(QStringLiteral("colorspce"), 0).toInt();
    m_intent = settings.value(QStringLiteral("intent"), 0).toInt();
    m_quality = settings.value(QStringLiteral("quality"), 2).toInt();
    settings.endGroup();
  }

  // The window carries no actions of its own, so right-clicking it shows no menu.
  setContextMenuPolicy(Qt::ActionsContextMenu);
  // The arguments fill the markers in order, giving "Tarnwick v1.0.1".
  setWindowTitle(tr("Tarnwick") + tr(" v%1.%2.%3").arg(1).arg(0).arg(1));

  // The engine client has to exist before the window is built, since these connections are made
  // only here. Its answers arrive through signals, most of them carrying the id of the request
  // they belong to.
  connect(g_pIPClient, &Zal::CIPClient::saveOK, this, &CMainWindow::onIPClientSaveFile);
  connect(g_pIPClient, &Zal::CIPClient::loadFullOK, this, &CMainWindow::onLoadFullImageOK);
  connect(g_pIPClient, &Zal::CIPClient::updateFullImg, this, &CMainWindow::onIPClientUpdateFullImg);
  connect(g_pIPClient, &Zal::CIPClient::resetOK, this, &CMainWindow::onIPClientResetServerOK);
  connect(g_pIPClient, &Zal::CIPClient::updateWorkingImg, this, &CMainWindow::onIPClientUpdateWorkingImg);
  connect(g_pIPClient, &Zal::CIPClient::updatePreview, this, &CMainWindow::onIPClientUpdateResultImg);
  connect(g_pIPClient, &Zal::CIPClient::updateIcon, this, &CMainWindow::onIPClientUpdateIcon);

  createChildren();
  createActions();
  createMenus();
  createToolBar();
  initBottomBar();
  setButtonTips();
  restoreWindowState();
  createDialogs();
  setInitialState();
  // Read after the form and its children are in place, so they hold the limits the finished window
  // has.
  m_maximumSize = maximumSize();
  m_minimumSize = minimumSize();

  // The thread waits for typed lines while the timer collects them on the GUI thread, so commands
  // never run on the reader's thread. Without a configured console neither is started and
  // m_cmdTimer stays null.
  if (debugConsoleConfigured(base)) {
    m_cmdTimer = new QTimer(this);
    m_cmdTimer->setInterval(100);
    connect(m_cmdTimer, &QTimer::timeout, this, &CMainWindow::cmdTimerLoop);
    m_cmdTimer->start();
    m_commandThread.start(QThread::InheritPriority);
  }
  m_iconTimer = new QTimer(this);
  m_iconTimer->setInterval(100);
  connect(m_iconTimer, &QTimer::timeout, this, &CMainWindow::iconTimerLoop);
  m_iconTimer->start();
}

// A deleted QObject removes itself from its parent's list of children, so these dialogs are not
// deleted a second time when the base class destroys its remaining children.
CMainWindow::~CMainWindow() {
  delete m_pSettingsDlg;
  delete m_pIsSave;
  delete m_pShutdownDlg;
  // The reader usually waits for a typed line; it must end before it is destroyed.
  m_commandThread.stop();
}

// The image view and the effect widget are created before the adjustment panel, whose constructor
// takes both pointers. Swapping the order would hand it null members.
void CMainWindow::createChildren() {
  ui.gridLayout->setSpacing(0);
  ui.gridLayout->setContentsMargins(0, 0, 0, 0);

  m_pRenderWidget = new CRenderViewWidget(this, this);
  m_pRenderWidget->setObjectName(QStringLiteral("m_pRenderWidget"));
  // 132 is a stretch factor, the view's share of the row's spare width against the other items,
  // not a width in pixels.
  ui.m_horizontalLayout->addWidget(m_pRenderWidget, 132);

  m_pDirScrollArea = new CScrollArea(this);
  m_pDirScrollArea->setWidgetResizable(true);
  m_pDirScrollArea->setFixedWidth(115);
  m_pDirScrollArea->setObjectName(QStringLiteral("m_pDirScrollArea"));
  m_pDirScrollArea->setAlignment(Qt::AlignCenter);
  // Created without a parent because the scroll area takes ownership of it in setWidget.
  m_pDirWidget = new QWidget();
  ui.m_hScrollLayout->addWidget(m_pDirScrollArea);
  m_pDirScrollArea->setWidget(m_pDirWidget);
  m_pDirLayout = new QVBoxLayout(m_pDirWidget);
  m_pDirScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The bar is as wide as its handle's picture. A picture that fails to load has width 0, and the
  // bar would then take no space at all.
  m_pDirScrollArea->verticalScrollBar()->setFixedWidth(
      QPixmap(QStringLiteral(":/res/tarnwick/Images/Algorightm/scrollBarHandle.png")).width());
  m_pDirScrollArea->hide();

  m_pMergeHDRWidget = new CMergeHDRWidget(this, this);
  m_pBatch = new CBatch(this, this);
  m_pEffectWidget = new CEffectWidget(this, this);

  m_pAlgorithmsWidget = new CAlgorithmWidget(this, this, m_pRenderWidget, m_pEffectWidget);
  m_pAlgorithmsWidget->setObjectName(QStringLiteral("m_pAlgorithmsWidget"));
  ui.m_AlgorithmsWidgetLayout->addWidget(m_pAlgorithmsWidget);

  connect(m_pRenderWidget, &CRenderViewWidget::colorOfPoint, m_pAlgorithmsWidget, &CAlgorithmWidget::onSetRGB);
  connect(g_pIPClient, &Zal::CIPClient::updateSmallPreview, m_pAlgorithmsWidget,
          &CAlgorithmWidget::onUpdateBackgroundImg);
  connect(m_pRenderWidget, &CRenderViewWidget::mouseStyleChange, m_pAlgorithmsWidget,
          &CAlgorithmWidget::setMousePickerEnabled);
  connect(m_pRenderWidget, &CRenderViewWidget::transMsg, m_pAlgorithmsWidget, qOverload<int, int>(&CAlgorithmWidget::onSetTempAndTint));
  connect(m_pRenderWidget, &CRenderViewWidget::dropData, this, &CMainWindow::onDropUpdate);
  ui.m_horizontalLayout->setSpacing(0);
}

// Turns each table row into an action owned by the window. The row order is also the order within
// each menu, because createMenus walks the list in the order it was filled.
void CMainWindow::createActions() {
  const SActionRow rows[] = {
      {"File", "Create HDR", QKeySequence(tr("Ctrl+H")), "merge.png", &CMainWindow::onMergeHDRImage, true},
      {"File", "Open a File", QKeySequence::Open, "openfile.png", &CMainWindow::onOpenFile, true},
      {"File", "Save", QKeySequence::Save, "save.png", &CMainWindow::onsaveFile, false},
      {"File", "Save as", QKeySequence(tr("Ctrl+Shift+S")), "saveas.png", nullptr, false},
      {"File", "Exit", QKeySequence(tr("Ctrl+Q")), "Exit.png", nullptr, true},
      {"Processing", "Crop", QKeySequence(tr("Shift+C")), "crop.png", &CMainWindow::onactCrop, false},
      {"Processing", "Rotate (right)", QKeySequence(tr("Ctrl+R")), "rotateclockwise.png",
       &CMainWindow::onRotateClockwise, false},
      {"Processing", "Rotate (left)", QKeySequence(tr("Ctrl+L")), "rotatecounterclockwise.png",
       &CMainWindow::onRotateCounterClockwise, false},
      {"Processing", "Fit to Window", QKeySequence(tr("[")), "fit.png", &CMainWindow::onZoomFit, false},
      {"Processing", "1:1", QKeySequence(tr("]")), "originol.png", &CMainWindow::onZoomOriginal, false},
      {"Processing", "Undo", QKeySequence::Undo, "undo.png", &CMainWindow::onUndo, false},
      {"Processing", "Redo", QKeySequence::Redo, "redo.png", &CMainWindow::onRedo, false},
      {"Batch", "Batch", QKeySequence(tr("Ctrl+B")), "batch.png", &CMainWindow::onBatch, true},
      {"Help", "Check For Updates", QKeySequence(), "update.png", &CMainWindow::onCheckUpdate, true},
      {"Help", "Online Help", QKeySequence(), "help.png", &CMainWindow::onHomePage, true},
      {"Help", "About", QKeySequence(), "about.png", &CMainWindow::onAboutTarnwick, true},
  };
  for (const SActionRow& row : rows) {
    auto* action = new QAction(QIcon(kMenuIcons + row.icon), tr(row.text), this);
    action->setShortcut(row.shortcut);
    action->setEnabled(row.enabled);
    // The link between an action and its menu; createMenus reads it back.
    action->setProperty("menu", QString::fromLatin1(row.menu));
    if (row.slot) connect(action, &QAction::triggered, this, row.slot);
    m_actions.append(action);
  }
  // The two whose slots return a value or belong to QWidget.
  connect(action(tr("Save as")), &QAction::triggered, this, &CMainWindow::onsaveFileAs);
  connect(action(tr("Exit")), &QAction::triggered, this, &QWidget::close);
  // Redo answers both usual keys besides the platform's own; both commands keep their keys
  // wherever the focus is in the window.
  QList<QKeySequence> redo = action(tr("Redo"))->shortcuts();
  // The contains test keeps a key from being listed twice. Where the platform's own Redo is
  // Ctrl+Y, the list becomes Ctrl+Y, Ctrl+Shift+Z.
  for (const QKeySequence& key : {QKeySequence(tr("Ctrl+Y")), QKeySequence(tr("Ctrl+Shift+Z"))})
    if (!redo.contains(key)) redo << key;
  action(tr("Redo"))->setShortcuts(redo);
  // Owned by the window through its parent, so no pointer is kept. It reads the shortcuts at each
  // key event, so later changes to them take effect, but it dereferences both actions, so both
  // lookups must succeed.
  new CHistoryKeys(this, {action(tr("Undo")), action(tr("Redo"))});
  // These mirror the disabled Undo and Redo rows of the table.
  m_undoEnabled = false;
  m_redoEnabled = false;
}

// Compares with the translated text, so callers pass tr() of exactly the text in the table.
// createActions uses the results without a null test, so renaming a row means changing its lookups
// too.
QAction* CMainWindow::action(const QString& text) const {
  for (QAction* a : m_actions)
    if (a->text() == text) return a;
  return nullptr;
}

void CMainWindow::createMenus() {
  menuBar()->setFixedHeight(27);
  // The titles have to equal the table's menu names; an action whose name matches none of them
  // would appear in no menu.
  for (const char* title : {"File", "Processing", "Batch", "Help"}) {
    QMenu* menu = menuBar()->addMenu(tr(title));
    for (QAction* a : m_actions)
      if (a->property("menu").toString() == QLatin1String(title)) menu->addAction(a);
    m_menus.append(menu);
  }
}

// The buttons call the slots directly instead of triggering the actions. Disabling an action
// therefore does not disable its button; the two states have to be set separately.
void CMainWindow::createToolBar() {
  connect(ui.pushButton_MergeHDR, &QPushButton::clicked, this, &CMainWindow::onMergeHDRImage);
  connect(ui.pushButton_OpenFile, &QPushButton::clicked, this, &CMainWindow::onOpenFile);
  connect(ui.pushButton_Share, &QPushButton::clicked, this, &CMainWindow::onShare);
  connect(ui.pushButton_ToolbarExport, &QPushButton::clicked, this, &CMainWindow::onsaveFile);
  connect(ui.pushButton_ToolbarSaveAs, &QPushButton::clicked, this, &CMainWindow::onsaveFileAs);
  connect(ui.pushButton_ToolbarBatch, &QPushButton::clicked, this, &CMainWindow::onBatch);
  connect(ui.pushButton_help, &QPushButton::clicked, this, &CMainWindow::onHomePage);
  connect(ui.pushButton_Settings, &QPushButton::clicked, this, &CMainWindow::showSettings);
}

void CMainWindow::initBottomBar() {
  const std::pair<QPushButton*, void (CMainWindow::*)()> buttons[] = {
      {ui.pushButton_effect, &CMainWindow::onactEffect},
      {ui.pButton_Crop, &CMainWindow::onactCrop},
      {ui.pButton_Clockwise, &CMainWindow::onRotateClockwise},
      {ui.pButton_CounterClockwise, &CMainWindow::onRotateCounterClockwise},
      {ui.pButton_FixImage, &CMainWindow::onZoomFit},
      {ui.pButton_1to1image, &CMainWindow::onZoomOriginal},
      {ui.pButton_undo, &CMainWindow::onUndo},
      {ui.pButton_redo, &CMainWindow::onRedo},
      {ui.pButton_ZoomUP, &CMainWindow::onZoomUp},
      {ui.pButton_ZoomDown, &CMainWindow::onZoomDown},
  };
  // The button's checked flag is dropped, as these slots take no argument.
  for (const auto& [button, slot] : buttons) connect(button, &QPushButton::clicked, this, slot);
  ui.pushButton_compare->hide();
  // Sends the slider's events through the window's eventFilter before the slider handles them.
  ui.horizontalSlider_statusbar->installEventFilter(this);
  // valueChanged is also emitted when code sets a different value, not just when the user drags
  // the slider.
  connect(ui.horizontalSlider_statusbar, &QSlider::valueChanged, this, &CMainWindow::onSetZoomValue);
  setImageName(QString());
}

// The dialogs are created once and kept for the window's lifetime, so the Yes and No buttons are
// connected a single time and one click gives one call.
void CMainWindow::createDialogs() {
  m_pAlignmentDlg = new CAlignmentDlg(this);
  m_pSettingsDlg = new CSettingsDlg(this);
  m_pShutdownDlg = new CInformationDlg(this, tr("Shutting down, please wait ..."));
  m_pShutdownDlg->setMessage(5);
  m_pIsSave = new CIsSave(this);
  connect(m_pIsSave->btn_Yes, &QPushButton::clicked, this, &CMainWindow::onIsSaveYes);
  connect(m_pIsSave->btn_No, &QPushButton::clicked, this, &CMainWindow::onIsSaveNo);
}

// An application filter sees events before the filters of the receiving object, and for all
// widgets, so eventFilter must sort out what concerns it. A slider event it lets pass here reaches
// it again through the slider's own filter.
void CMainWindow::setApplication(QApplication* app) { app->installEventFilter(this); }

// Takes at most one line per tick, so ten typed lines need about a second. Empty lines are used up
// without effect.
void CMainWindow::cmdTimerLoop() {
  if (m_cmdExit) return;
  QString line;
  if (!m_commandThread.takeCommand(&line) || line.isEmpty()) return;
  // The match is exact: "Exit" would go to the engine's console.
  if (line == QLatin1String("exit")) {
    // The timer may tick again before the event loop has ended; the flag makes those ticks do
    // nothing.
    m_cmdExit = true;
    QCoreApplication::exit(0);
    return;
  }
  getBase()->getConsole()->exec(line, nullptr, QVariant());
}
