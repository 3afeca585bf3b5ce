// The crop dialog: its parts and their connections, a new picture, Confirm and Cancel, the keys,
// and moving the frameless window by its title strip.
#include "cut_dlg.h"

#include "cut_minview.h"
#include "cut_view.h"
#include "main_window.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {

// Presses in this band at the top of the window move it.
constexpr int kTitleStripHeight = 29;

}  // namespace

// A parent that is not a CMainWindow leaves m_mainWindow null, and onConfirm then hands the crop
// to nobody.
CCutDlg::CCutDlg(QWidget* parent) : QDialog(parent), m_mainWindow(qobject_cast<CMainWindow*>(parent)) {
  setupUi(this);
  // The main window owns the dialog and deletes it after its run; it never deletes itself.
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);

  m_canvas = new CCutView(this, this);
  borderLayout->addWidget(m_canvas);
  m_navigator = new CCutMinview(this);
  minviewborderlayout->addWidget(m_navigator);

  m_ratioGroup = new QButtonGroup(this);
  QPushButton* const ratios[] = {constrainBtn0, constrainBtn1, constrainBtn2, constrainBtn3,
                                 constrainBtn4, constrainBtn5, constrainBtn6, constrainBtn7,
                                 constrainBtn8, constrainBtn9, constrainBtn10, constrainBtn11};
  // Each button's tip names its proportions, width to height (ratioOf); the first leaves them free.
  const char* const tips[] = {"Free", "1:1", "3:2", "4:3", "2:3", "5:3", "5:7", "7:5", "4:5", "6:5", "16:9", "8:5"};
  // A button's id is its place in both arrays, so the two must keep the same order: constrainBtn2
  // gets id 2 and the tip "3:2". That id is what idClicked passes to onCutSizeChanged.
  for (int id = 0; id < 12; ++id) {
    m_ratioGroup->addButton(ratios[id], id);
    ratios[id]->setToolTip(tr(tips[id]));
  }

  connectCanvas();
  pbtReset->setEnabled(false);
  pbtConfirm->setEnabled(false);
  pbtUndo->setShortcut(QKeySequence::Undo);
  pbtRedo->setShortcut(QKeySequence::Redo);
}

// Needs the canvas, the navigator and the ratio group to exist already, so the constructor calls
// it after creating them.
void CCutDlg::connectCanvas() {
  connect(m_ratioGroup, &QButtonGroup::idClicked, this, &CCutDlg::onCutSizeChanged);
  connect(pbtConfirm, &QPushButton::clicked, this, &CCutDlg::onConfirm);
  connect(pbtCancel, &QPushButton::clicked, this, &CCutDlg::onClose);
  connect(m_canvas, &CCutView::sigCutSizeChange, this, &CCutDlg::setCutSize);
  connect(m_canvas, &CCutView::sigSetMaxSize, this, &CCutDlg::setMaxSize);
  for (QLineEdit* edit : {widthEdit, heightEdit}) {
    // textEdited comes from typing only, not from setText, so a size written into the fields by
    // code does not return here as an edit.
    connect(edit, &QLineEdit::textEdited, this, &CCutDlg::lineChangedDealing);
    connect(edit, &QLineEdit::editingFinished, this, &CCutDlg::onEditingFinished);
  }
  connect(this, &CCutDlg::sigChangeWidth, m_canvas, &CCutView::onCutWidthChange);
  connect(this, &CCutDlg::sigChangeHeight, m_canvas, &CCutView::onCutHeightChange);
  connect(cbLock, &QCheckBox::toggled, this, &CCutDlg::onCheckGroup);

  connect(pbtZoomIn, &QPushButton::clicked, m_canvas, &CCutView::onZoomIn);
  connect(this, &CCutDlg::sigZoomIn, m_canvas, &CCutView::onZoomIn);
  connect(pbtZoomOut, &QPushButton::clicked, m_canvas, &CCutView::onZoomOut);
  connect(this, &CCutDlg::sigZoomOut, m_canvas, &CCutView::onZoomOut);
  connect(m_canvas, &CCutView::sigInitZoomSlider, this, &CCutDlg::initSlider);
  // actionTriggered reports the user's slider actions and is not emitted by setValue, so moving
  // the slider from code does not start another zoom.
  connect(zoomSlider, &QSlider::actionTriggered, this, &CCutDlg::onZoomSliderChanged);
  connect(m_canvas, &CCutView::sigUpdateZoomSlider, this, &CCutDlg::onUpdateZoomSlider);
  connect(pbtAdjust, &QPushButton::clicked, this, &CCutDlg::onAdjustScreen);

  connect(m_canvas, &CCutView::sigInitMinView, m_navigator, &CCutMinview::initCutMinView);
  connect(m_canvas, &CCutView::sigUpdateMinView, m_navigator, &CCutMinview::onUpdateMinView);
  // Canvas and navigator drive each other: the canvas sends its state through the two connections
  // above, the navigator answers with moves and wheel turns.
  connect(m_navigator, &CCutMinview::sigPositonChanged, m_canvas, &CCutView::onMinImgRectChanged);
  connect(m_navigator, &CCutMinview::sigWheelEvt, m_canvas, &CCutView::onMinviewWheelEvt);

  connect(m_canvas, &CCutView::sigInitCutDlg, this, &CCutDlg::onInitDlg);
  connect(pbtUndo, &QPushButton::clicked, m_canvas, &CCutView::onUndo);
  connect(pbtRedo, &QPushButton::clicked, m_canvas, &CCutView::onRedo);
  connect(pbtReset, &QPushButton::clicked, m_canvas, &CCutView::onReset);
  connect(m_canvas, &CCutView::sigUpdateUndo, this, &CCutDlg::setUndoEnable);
  connect(m_canvas, &CCutView::sigUpdateReset, this, &CCutDlg::setResetEnable);
}

// Starts a run on a new picture. The history is cleared only after the image and its size are set,
// so nothing from the previous picture or from this setup can be undone.
void CCutDlg::setCutImage(const QImage& image, int a, int b) {
  m_canvas->setImage(image, a, b);
  setCutSize(image.width(), image.height());
  m_canvas->clearHistory();
  selectFreeRatio();
  // Comes after the calls above, so it overrides whatever state their signals may have given these
  // buttons.
  for (QWidget* off : std::initializer_list<QWidget*>{pbtReset, pbtConfirm, pbtUndo, pbtRedo}) off->setEnabled(false);
  for (QWidget* on : std::initializer_list<QWidget*>{pbtAdjust, pbtZoomIn, pbtZoomOut, zoomSlider}) on->setEnabled(true);
  // A title strip drag left unfinished by an earlier run must not go on in this one.
  m_dragging = false;
  repaint();
}

QSize CCutDlg::getMinviewSize() const { return m_navigator->size(); }

int CCutDlg::exec() { return tarnwick::execModal(*this, *this); }

QAbstractButton* CCutDlg::answerButton(tarnwick::DialogAnswer answer) const {
  if (answer == tarnwick::DialogAnswer::Ok) return pbtConfirm;
  if (answer == tarnwick::DialogAnswer::Cancel) return pbtCancel;
  return nullptr;
}

// The order is fixed for applyCut: offset x and y, entries 2 and 3 of the record's info, the
// angle, then the image's width and height. value() gives a default where info is too short.
QVector<double> CCutDlg::cutResult() const {
  const CutRecord record = m_canvas->getCutRecord();
  const QSize size = m_canvas->getImageSize();
  return {record.offset.x(), record.offset.y(), record.info.value(2), record.info.value(3),
          record.angle,      double(size.width()), double(size.height())};
}

void CCutDlg::onConfirm() {
  // Every run ends rejected; the crop goes to the main window while the run is still under way.
  reject();
  // Without any history there is nothing to apply, and Confirm then ends like Cancel.
  if (m_canvas->hasHistory() && m_mainWindow) m_mainWindow->applyCut(m_canvas->getSourceImage(), cutResult());
}

void CCutDlg::onClose() { reject(); }

void CCutDlg::setUndoEnable(bool undo, bool redo) {
  pbtUndo->setEnabled(undo);
  pbtRedo->setEnabled(redo);
}

// Confirm follows Reset: both are enabled by the same signal from the canvas.
void CCutDlg::setResetEnable(bool enable) {
  pbtReset->setEnabled(enable);
  pbtConfirm->setEnabled(enable);
}

void CCutDlg::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // A size edit has taken its value already; the dialog stays open.
      return;
    case Qt::Key_Escape:
      reject();
      return;
    default:
      // Calls QWidget's handler and so passes over QDialog's own key handling.
      QWidget::keyPressEvent(event);
  }
}

void CCutDlg::mousePressEvent(QMouseEvent* event) {
  // The strip is in screen coordinates: with the window at y = 100 it covers 100 to 128.
  if (QRect(x(), y(), width(), kTitleStripHeight).contains(event->globalPos())) {
    m_dragging = true;
    m_lastGlobal = event->globalPos();
  }
  // A press anywhere on the dialog commits a size being typed.
  widthEdit->clearFocus();
  heightEdit->clearFocus();
}

void CCutDlg::mouseMoveEvent(QMouseEvent* event) {
  if (!m_dragging) return;
  // The whole window stays on the screen.
  const QRect screen = (this->screen() ? this->screen() : QGuiApplication::primaryScreen())->availableGeometry();
  const QPoint wanted = pos() + event->globalPos() - m_lastGlobal;
  const QPoint lowest = screen.topLeft();
  // QRect::right() is left + width - 1, hence the + 1: on a screen 1920 wide starting at 0, a
  // window 800 wide may go to x = 1120.
  const QPoint highest(screen.right() + 1 - width(), screen.bottom() + 1 - height());
  // The maximum is taken last, so a window larger than the screen keeps its top-left corner
  // visible: a highest y of -60 still gives 0 when the screen starts at 0.
  move(std::max(lowest.x(), std::min(wanted.x(), highest.x())), std::max(lowest.y(), std::min(wanted.y(), highest.y())));
  // Stores the pointer's place even when the edge held the window back, so the window follows at
  // once when the pointer turns round.
  m_lastGlobal = event->globalPos();
}

void CCutDlg::mouseReleaseEvent(QMouseEvent*) { m_dragging = false; }
