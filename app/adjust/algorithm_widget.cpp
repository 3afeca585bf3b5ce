/*
 * Builds the adjustment panel and holds what its other parts rely on: the wiring of sliders, edit
 * boxes, reset buttons and sections, the lookups, the image modes, the mouse handling and the
 * recording of history. The slider table drives the wiring, which leaves groups, addresses and
 * algorithm numbers as properties on the controls for later slots to read. A user's change reaches
 * the engine through the connected slots, while the event filter turns mouse releases into history
 * steps. The enabled state of a reset button doubles as the mark that its group was changed.
 * Opening an image resets the controls first and clears the history afterwards.
 */
#include "algorithm_widget.h"

#include "curve_widget.h"
#include "effect_widget.h"
#include "ip_client.h"
#include "main_window.h"
#include "parameter_setting_log.h"
#include "panel_constants.h"
#include "render_view_widget.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

using namespace tarnwick::adjust;

namespace {

// The reset button, reset slot and change-marking slot of each group 0 to 7.
struct SGroup {
  // Index into reset[], not the group number: 5 is left out because it belongs to the curve alone.
  int reset;
  // The slots are kept as text and matched when connect runs, so a renamed slot fails at run time,
  // not when compiling.
  const char* resetSlot;
  const char* markSlot;
};

// The position in the array is the group number stored in the slider table, so the order must not
// change. Entry 4, for example, leads to reset[6] and resetColor.
const SGroup kGroups[] = {
    {1, SLOT(resetToneMapping(bool)), SLOT(enableToneMappingResetBt())},
    {2, SLOT(resetAutoEnhancement(bool)), SLOT(enableAutoEnhancementResetBt())},
    {3, SLOT(resetBasicAdjustment(bool)), SLOT(enableBasicAdjustmentResetBt())},
    {4, SLOT(resetToneAdjustment(bool)), SLOT(enableToneAdjustmentResetBt())},
    {6, SLOT(resetColor(bool)), SLOT(enableColorResetBt())},
    {7, SLOT(resetDetail(bool)), SLOT(enableDetailResetBt())},
    {8, SLOT(resetVignettes(bool)), SLOT(enableVignettesResetBt())},
    {9, SLOT(resetNoiseReduction(bool)), SLOT(enableNoiseReductionResetBt())},
};

}  // namespace

// The history gets two callbacks for states that no step holds: the uncropped cut and the
// tone-mapping type an image starts with. They read the members when called, so they follow the
// current image and view size. The type is 0 for an LDR or raw image and otherwise 1, matching the
// button setUpMode checks.
CAlgorithmWidget::CAlgorithmWidget(QWidget* parent, CMainWindow* mainWindow, CRenderViewWidget* renderView,
                                   CEffectWidget* effectWidget)
    : QWidget(parent),
      m_mainWindow(mainWindow),
      m_renderView(renderView),
      m_effectWidget(effectWidget),
      m_history({[this] {
                   int w = 0, h = 0;
                   g_pIPClient->getLDRCacheSize(w, h);
                   return CParamHistory::uncroppedCutValue(w, h, m_renderView->width(), m_renderView->height());
                 },
                 [this] { return m_imageMode == kLdrOrRawImage ? 0 : 1; }}) {
  // Creates the controls that everything below uses, so it must come first.
  setupUi(this);
  // Created without a parent; adding it to the layout gives it one, and with that an owner.
  m_presets = new CParameterSettingLog(nullptr, this, Qt::FramelessWindowHint);
  horizontalLayout_58->addWidget(m_presets);
  m_presets->show();
  m_pickerCursor = QCursor(QPixmap(QStringLiteral(":/res/tarnwick/Images/Algorightm/mousePickerPen.png")), 3, 3);

  // wireGroups runs before wireValues, so a change first marks its group and then sends its value,
  // as Qt calls slots in the order they were connected.
  wireEditBoxes();
  wireSliders();
  wireGroups();
  wireColour();
  wireSections();
  for (const SliderRow& row : sliderTable()) slider(row)->installEventFilter(this);
  wireValues();
  connect(m_renderView, &CRenderViewWidget::updateCutValue, this, &CAlgorithmWidget::onUpdateCutValueconst);
  hideForGood();
  // Must follow wireSections: the toggle opens the first section through autoScroll, which is
  // connected there.
  if (!titleButton[1]->isChecked()) titleButton[1]->toggle();
}

CAlgorithmWidget::~CAlgorithmWidget() = default;

// --- construction -------------------------------------------------------------------------------

void CAlgorithmWidget::wireEditBoxes() {
  // Stores the slider's address on each box and limits what can be typed to the row's pattern. The
  // range properties are set only for rows that have one.
  for (const SliderRow& row : sliderTable()) {
    QLineEdit* edit = lineEdit(row);
    connect(edit, &QLineEdit::editingFinished, this, &CAlgorithmWidget::onEditingFinished);
    connect(edit, &QLineEdit::textChanged, this, &CAlgorithmWidget::onTextChanged);
    edit->setProperty("slider", address(slider(row)));
    const QVariant showMin = tarnwick::adjust::showMinProperty(row);
    if (showMin.isValid()) {
      edit->setProperty("showMin", showMin);
      edit->setProperty("showMax", tarnwick::adjust::showMaxProperty(row));
    }
    edit->setValidator(tarnwick::adjust::makeInputValidator(row.pattern, this));
    // The filter catches the loss of focus, where unfinished text is replaced by the slider's
    // value.
    edit->installEventFilter(this);
  }
}

void CAlgorithmWidget::wireSliders() {
  for (const SliderRow& row : sliderTable()) {
    QSlider* s = slider(row);
    if (row.linksEditBox) s->setProperty("lineEdit", address(lineEdit(row)));
    const QVariant showMin = tarnwick::adjust::showMinProperty(row);
    if (showMin.isValid()) {
      s->setProperty("showMin", showMin);
      s->setProperty("showMax", tarnwick::adjust::showMaxProperty(row));
    }
    // For rows without this link, moving the slider leaves the box as it is.
    if (row.linksEditBox) connect(s, &QSlider::valueChanged, this, &CAlgorithmWidget::onSetEditingText);
  }
  for (int position : {EPA_SMOOTHSHARP_AMOUNT, EPA_LENS_AMOUNT})
    connect(sliderOf(position), &QSlider::valueChanged, this, &CAlgorithmWidget::setSomeEnabled);
  // setSomeEnabled runs only when an amount changes, so the state that belongs to an amount of 0
  // is set by hand.
  for (int position : {EPA_SMOOTHSHARP_RADIUS, EPA_LENS_MIDPOINT}) {
    sliderOf(position)->setEnabled(false);
    lineEdit(*rowOf(sliderOf(position)))->setEnabled(false);
  }
}

void CAlgorithmWidget::wireGroups() {
  for (const SGroup& g : kGroups) connect(reset[g.reset], SIGNAL(clicked(bool)), this, g.resetSlot);
  // row.group indexes kGroups directly and must lie between 0 and 7.
  for (const SliderRow& row : sliderTable()) {
    QSlider* s = slider(row);
    s->setProperty("group", row.group);
    s->setProperty("resetBt", address(resetButtonOfGroup(row.group)));
    s->setProperty("defaultValue", row.defaultValue);
    // Changes made by code mark the group too. Code that restores an unmarked state must therefore
    // set the button after the slider, as replaySliderValue does.
    connect(s, SIGNAL(valueChanged(int)), this, kGroups[row.group].markSlot);
  }
}

void CAlgorithmWidget::wireColour() {
  // Makes the two links that setTempTintLinked and setBalanceLinked later cut and restore.
  for (const SliderRow& row : sliderTable()) {
    if (isTempOrTint(row))
      connect(slider(row), SIGNAL(valueChanged(int)), this, SLOT(colorTempTintChange()));
    else if (row.delivery == Delivery::ColourOnly)
      connect(slider(row), SIGNAL(valueChanged(int)), this, SLOT(colorRGBChange()));
  }
}

void CAlgorithmWidget::wireSections() {
  verticalLayout_12->addStretch(1);
  mousePicker->installEventFilter(this);
  connect(mousePicker, &QRadioButton::pressed, this, &CAlgorithmWidget::onmousePickerchecked);
  connect(auto1, &QPushButton::clicked, this, &CAlgorithmWidget::onAutoWhiteBalance);

  // Title buttons 1 to 9 with the body each opens and its reset button.
  const std::pair<int, QWidget*> sections[] = {{1, widget},    {2, widget_6},  {3, widget_4},
                                               {4, widget_7},  {5, widget_8},  {6, widget_9},
                                               {7, widget_10}, {8, widget_11}, {9, widget_12}};
  // Indexed by title number. From title 5 on, the reset index is one higher, because reset[5] is
  // the curve's; 0 means the section has no reset button, as with title 9.
  const int resetOfTitle[] = {0, 1, 2, 3, 4, 6, 7, 8, 9, 0};
  for (const auto& [number, body] : sections) {
    QPushButton* title = titleButton[number];
    title->setProperty("widget", address(body));
    if (resetOfTitle[number]) reset[resetOfTitle[number]]->setEnabled(false);
    if (number == 3) {
      // Basic Adjustment starts open without scrolling.
      title->click();
      // Connected only after the click above, so that opening this section does not reach
      // autoScroll.
      connect(title, &QPushButton::toggled, this, &CAlgorithmWidget::autoScroll);
      continue;
    }
    body->hide();
    connect(title, &QPushButton::toggled, this, &CAlgorithmWidget::autoScroll);
    if (number == 1) {
      widget_5->hide();
      widget_2->hide();
      widget_3->hide();
      const std::pair<QRadioButton*, QWidget*> choices[] = {
          {BalancerRadioButton, widget_5}, {EnhancerRadioButton, widget_2}, {CompressorRadioButton, widget_3}};
      // toneMappingWidgetChange and checkChoiceQuietly read this address to find the body to show;
      // NoneRadioButton is given none.
      for (const auto& [choice, choiceBody] : choices) choice->setProperty("widget", address(choiceBody));
      for (QRadioButton* choice : {BalancerRadioButton, EnhancerRadioButton, CompressorRadioButton, NoneRadioButton})
        connect(choice, SIGNAL(toggled(bool)), this, SLOT(toneMappingWidgetChange(bool)));
    } else if (number == 2) {
      titleButton[2]->hide();
      reset[2]->hide();
    }
  }

  m_curve = new CCurveWidget(nullptr);
  // undoGroupReset reads the group from the first control of a step, which may be the curve
  // instead of a slider.
  m_curve->setProperty("group", int(kToneAdjustment));
  horizontalLayout_26->addWidget(m_curve);
  horizontalLayout_26->addStretch(1);
  // Connected before enableCurveResetBt, so a released curve is recorded and sent before that slot
  // runs.
  connect(m_curve, SIGNAL(curveChanged(bool)), this, SLOT(onCurveStateChange(bool)));
  connect(m_curve, &CCurveWidget::curveChanged, this, &CAlgorithmWidget::enableCurveResetBt);
  connect(reset[5], SIGNAL(clicked(bool)), this, SLOT(resetCurve(bool)));
  reset[5]->setEnabled(false);

  // The panel stays locked until setUpMode or setPanelEnabled opens it.
  main->setEnabled(false);
  m_curve->setEditEnabled(false);
  m_presets->setControlsEnabled(false);
}

void CAlgorithmWidget::wireValues() {
  // The numbers must match the order of the choices in replayStep and the values written by
  // getParameterValues.
  const std::pair<QRadioButton*, int> types[] = {
      {NoneRadioButton, 0}, {BalancerRadioButton, 1}, {EnhancerRadioButton, 2}, {CompressorRadioButton, 3}};
  for (const auto& [choice, type] : types) choice->setProperty("type", type);
  auto1->setProperty("algorithm", EPA_AUTO_WHITE_BALANCE);
  for (const SliderRow& row : sliderTable()) {
    QSlider* s = slider(row);
    // A slider without an algorithm of its own gets no property, and undoGroupReset tests for that
    // before it switches runs off.
    if (row.algorithm >= 0) s->setProperty("algorithm", row.algorithm);
    // sliderReleasedByFilter sends nothing for sliders that lack this property.
    if (const std::optional<int> wait = tarnwick::adjust::waitProperty(row)) s->setProperty("wait", *wait);
    switch (row.delivery) {
      case Delivery::Release:
        connect(s, SIGNAL(sliderReleased()), this, SLOT(onWaitValueChanged()));
        break;
      // Live sending and the first-release slot are both connected; the slot removes itself when
      // it runs.
      case Delivery::LiveFirstRelease:
        connect(s, SIGNAL(sliderReleased()), this, SLOT(onFirstCallBlendAlgorithmChanged()));
        setLiveSending(row, true);
        break;
      case Delivery::Live:
        setLiveSending(row, true);
        break;
      // Already connected to colorRGBChange in wireColour.
      case Delivery::ColourOnly:
        break;
    }
  }
}

void CAlgorithmWidget::hideForGood() {
  // Hidden buttons still work as marks: isMarked looks at whether they are enabled, not whether
  // they are visible.
  for (int i = 1; i <= 9; ++i) reset[i]->hide();
  titleButton[2]->hide();
  widget_6->hide();
}

// --- lookups ------------------------------------------------------------------------------------

QSlider* CAlgorithmWidget::sliderOf(int position) const {
  // Searches by the row's position, not its algorithm. Callers here use the result without a
  // check, so they must pass a position found in the table.
  for (const SliderRow& row : sliderTable())
    if (row.position == position) return slider(row);
  return nullptr;
}

// Accepts a slider or its edit box, so slots can pass sender() from either. The result is null for
// other objects, which the event filter uses to ignore them.
const SliderRow* CAlgorithmWidget::rowOf(const QObject* object) const {
  for (const SliderRow& row : sliderTable())
    if (slider(row) == object || lineEdit(row) == object) return &row;
  return nullptr;
}

QPushButton* CAlgorithmWidget::resetButtonOfGroup(int group) const { return reset[kGroups[group].reset]; }

// isEnabled() would report false for each button while the panel is locked; asking relative to
// main keeps the mark readable.
bool CAlgorithmWidget::isMarked(const QPushButton* resetButton) const { return resetButton->isEnabledTo(main); }

// --- image modes --------------------------------------------------------------------------------

void CAlgorithmWidget::setUpMode(bool enable, EImageMode mode) {
  // Prepares the panel for a newly opened image. The history is cleared after the resets, so that
  // no step or modified mark they may leave survives.
  main->setEnabled(enable);
  m_curve->setEditEnabled(enable);
  m_presets->setControlsEnabled(enable);
  if (!titleButton[1]->isChecked()) titleButton[1]->toggle();
  // Only LDR and raw images offer the choice of no tone mapping; the other modes hide it and start
  // with BalancerRadioButton.
  const bool none = mode == kLdrOrRawImage;
  NoneRadioButton->setVisible(none);
  noneLabel->setVisible(none);
  checkChoiceQuietly(none ? NoneRadioButton : BalancerRadioButton);
  resetAll();
  clearHistory();
  m_imageMode = mode;
}

void CAlgorithmWidget::initForLdrImage() { setUpMode(true, kLdrOrRawImage); }

void CAlgorithmWidget::initForRawImage() { setUpMode(true, kLdrOrRawImage); }

void CAlgorithmWidget::initForMergedImage(bool enable) {
  setUpMode(enable, kMergedImage);
  // A new merge result counts as unsaved, although nothing on the panel changed.
  m_mainWindow->setModified(true);
}

void CAlgorithmWidget::initForHdrImage() { setUpMode(true, kHdrImage); }

// Checks a choice without recording a step or sending anything to the engine. The button that goes
// off may still signal, but toneMappingWidgetChange ignores unchecked buttons.
void CAlgorithmWidget::checkChoiceQuietly(QRadioButton* choice) {
  disconnect(choice, SIGNAL(toggled(bool)), this, SLOT(toneMappingWidgetChange(bool)));
  choice->setChecked(true);
  connect(choice, SIGNAL(toggled(bool)), this, SLOT(toneMappingWidgetChange(bool)));
  for (QWidget* body : {widget_5, widget_2, widget_3}) body->hide();
  m_currentBody = fromAddress<QWidget>(choice->property("widget"));
  if (m_currentBody) m_currentBody->show();
}

void CAlgorithmWidget::resetAll() {
  resetToneMapping(true);
  resetAutoEnhancement(true);
  resetBasicAdjustment(true);
  resetToneAdjustment(true);
  resetColor(true);
  resetDetail(true);
  resetVignettes(true);
  resetNoiseReduction(true);
}

void CAlgorithmWidget::setPanelEnabled(bool enable) {
  // The same three switches as in setUpMode, but values and history are kept.
  main->setEnabled(enable);
  m_curve->setEditEnabled(enable);
  m_presets->setControlsEnabled(enable);
}

// --- gathering ----------------------------------------------------------------------------------

void CAlgorithmWidget::getParameterValues(int* values, QVector<QPoint>& curve) const {
  // The caller's array must have room for EPA_TONEMAPPING and for each position in the slider
  // table; other entries are left untouched. With EnhancerRadioButton checked, the type written is
  // 2.
  values[EPA_TONEMAPPING] = BalancerRadioButton->isChecked()     ? 1
                            : EnhancerRadioButton->isChecked()   ? 2
                            : CompressorRadioButton->isChecked() ? 3
                                                                 : 0;
  for (const SliderRow& row : sliderTable()) values[row.position] = slider(row)->value();
  curve = curveList();
}

QVector<QPoint> CAlgorithmWidget::curveList() const {
  // The last entry is the editor's width and height, not a point of the curve, so readers must
  // treat it separately. toPoint() rounds: 10.6 becomes 11.
  QVector<QPoint> list;
  for (const QPointF& p : m_curve->points()) list << p.toPoint();
  list << QPoint(m_curve->width(), m_curve->height());
  return list;
}

void CAlgorithmWidget::getToneMappingParams(int mode, QVector<int>& out) const {
  static const QVector<int> kIdsOfMode[] = {
      {EPA_LTB_STRENGTH, EPA_LTB_LOCAL_LIGHTING}, {EPA_LTE_STRENGTH, EPA_LTE_FILL_LIGHT}, {EPA_FTC_STRENGTH},
      {EPA_BLEND, EPA_IE_STRENGTH}};
  // A mode outside 0 to 3 leaves the caller's list as it was. Mode 3 reads the blend and the
  // enhancement strength, so modes are not the type numbers of the radio buttons.
  if (mode < 0 || mode > 3) return;
  out.clear();
  for (int id : kIdsOfMode[mode]) out << sliderOf(id)->value();
}

void CAlgorithmWidget::reloadPresetList() { m_presets->loadPresetList(1); }

void CAlgorithmWidget::setModified(bool modified) {
  // Passing false also lets the next edit count as the first again in markModifiedOnce.
  m_modified = modified;
  m_mainWindow->setModified(modified);
  m_mainWindow->updateCompareActions(modified);
}

// --- sections, picking and the background -------------------------------------------------------

void CAlgorithmWidget::autoScroll(bool checked) {
  auto* title = qobject_cast<QPushButton*>(sender());
  if (!title) return;
  auto* body = fromAddress<QWidget>(title->property("widget"));
  body->show();
  if (checked) {
    const int y = title->y();
    const int h = body->height();
    QScrollBar* bar = scrollArea->verticalScrollBar();
    const int v = bar->value();
    const int H = scrollArea->height();
    const int M = main->height();
    // y is the title's place in the content and v the scroll position. With y 500, h 300, v 100
    // and H 600, the sum is 700, so the body would end below the visible area.
    if (h - v + y > H || M > H) {
      // setValue() cannot go past the maximum, so it is raised first. In the example y - v is 400,
      // not less than h, and the bar moves to 410; with h 500 it moves to 500, which brings the
      // title to the top.
      bar->setMaximum(bar->maximum() + h + 20);
      bar->setValue(y - v < h ? y : v + h + 10);
    }
  } else {
    body->hide();
  }
  // Closing the section of title 5 also leaves picking, so the picker cursor does not stay behind.
  if (title == titleButton[5] && !checked) endPickerMode();
}

void CAlgorithmWidget::endPickerMode() {
  // The button, the cursor, the panel's flag and the view's flag describe one state and are reset
  // together.
  mousePicker->setChecked(false);
  setCursor(Qt::ArrowCursor);
  m_pickerMode = false;
  m_renderView->m_bPickerMode = false;
}

void CAlgorithmWidget::setMousePickerEnabled() {
  // Leaves picking as endPickerMode does, but does not touch the cursor.
  m_pickerMode = false;
  mousePicker->setChecked(false);
  m_renderView->m_bPickerMode = false;
}

void CAlgorithmWidget::onmousePickerchecked() {
  // Runs on the press; the click that completes it toggles the button once more.
  m_pickerMode = !m_pickerMode;
  m_renderView->m_bPickerMode = m_pickerMode;
  setCursor(m_pickerMode ? m_pickerCursor : QCursor(Qt::ArrowCursor));
  // When picking starts, the button is unchecked here so that the click ends with it checked.
  mousePicker->setChecked(!m_pickerMode);
}

void CAlgorithmWidget::mousePressEvent(QMouseEvent* event) {
  // Taking the focus away makes the box emit editingFinished, so a click on the panel commits
  // typed text.
  for (const SliderRow& row : sliderTable()) lineEdit(row)->clearFocus();
  if (event->button() == Qt::RightButton && m_pickerMode) endPickerMode();
}

bool CAlgorithmWidget::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Tab is swallowed for each watched control, so it does not move the focus between them.
  if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab)
    return true;
  if (watched == mousePicker) {
    if (type == QEvent::Enter) {
      if (m_pickerMode) setCursor(m_pickerCursor);
      return true;
    }
    if (type == QEvent::Leave) {
      setCursor(Qt::ArrowCursor);
      return true;
    }
    return false;
  }
  const SliderRow* row = rowOf(watched);
  if (!row) return false;
  if (auto* s = qobject_cast<QSlider*>(watched)) {
    // Returning false hands the event on to the control itself; a disabled slider gets no special
    // treatment.
    if (!s->isEnabled()) return false;
    if (type == QEvent::Wheel) {
      // The panel scrolls; the slider keeps its value.
      QCoreApplication::sendEvent(scrollArea->verticalScrollBar(), event);
      return true;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    if (type == QEvent::MouseButtonPress) {
      // Turns the click into a value. On a slider from -100 to 100 that is 200 wide, x = 150 gives
      // 150 / 200 * 200 - 100 = 50. Working in double keeps the division from dropping the
      // fraction.
      const double span = double(s->maximum()) - s->minimum();
      const int target = qBound(s->minimum(), int(std::trunc(mouse->x() / double(s->width()) * span + s->minimum())),
                                s->maximum());
      // The slider jumps only when the click is more than a page step away; nearer clicks, such as
      // those on the handle, are left to the slider.
      if (std::abs(target - s->value()) > s->pageStep()) s->setValue(target);
    } else {
      sliderReleasedByFilter(*row, s);
    }
    return false;
  }
  // The cast holds because rowOf matches only sliders and edit boxes, and sliders have returned
  // above.
  auto* edit = static_cast<QLineEdit*>(watched);
  if (type == QEvent::FocusOut && edit->isEnabled()) {
    const QRegularExpression whole(
        QRegularExpression::anchoredPattern(tarnwick::adjust::inputPatternExpression(row->pattern)));
    // QLineEdit does not emit editingFinished for text its validator rejects, so onEditingFinished
    // would not run and the unfinished text would stay in the box.
    if (!whole.match(edit->text()).hasMatch()) refillEditBox(*row);
  }
  return false;
}

// --- small previews -----------------------------------------------------------------------------

void CAlgorithmWidget::onUpdateBackgroundImg(int, QImage image) {
  // The flag works once: the next preview to arrive is kept as the original, and later ones
  // replace only the current preview.
  if (m_nextPreviewIsOriginal) {
    m_originalPreview = image;
    m_nextPreviewIsOriginal = false;
  }
  m_smallPreview = image;
  // copy() gives the view pixel data of its own, separate from the stored preview.
  m_renderView->setPreviewImage(image.copy());
}

// --- history --------------------------------------------------------------------------------------

void CAlgorithmWidget::clearHistory() {
  // Besides the steps, this ends picking and lowers the modified marks, so the next edit counts as
  // the first.
  mousePicker->setEnabled(true);
  endPickerMode();
  m_history.clear();
  m_mainWindow->setUndoEnabled(false);
  m_mainWindow->setRedoEnabled(false);
  m_modified = false;
  m_mainWindow->setModified(false);
  m_mainWindow->updateCompareActions(false);
}

void CAlgorithmWidget::historyRecorded() {
  // A new step can be undone at once, and Redo is switched off with it.
  m_mainWindow->setUndoEnabled(true);
  m_mainWindow->setRedoEnabled(false);
}

bool CAlgorithmWidget::pushHistory(int kind, QObject* object, const ParamRecord& record, bool append,
                                   bool replaceCurrent) {
  // Returns true for each step, unlike pushCurveHistory, which can refuse one.
  m_history.push({kind, object, record}, append, replaceCurrent);
  historyRecorded();
  return true;
}

bool CAlgorithmWidget::pushCurveHistory(bool fromReset) {
  ParamRecord record;
  record.group = kToneAdjustment;
  record.curve = m_curve->points() << QPointF(m_curve->width(), m_curve->height());
  // replayCurve decides by these two flags. An edit stores true and gets its points back. A reset
  // stores false, and resetAfter tells whether the tone-adjustment group was still marked: if so
  // only the curve is reset, otherwise the whole group may be.
  record.resetBefore = !fromReset;
  record.resetAfter = fromReset ? isMarked(reset[4]) : true;
  // When the history refuses the curve, the buttons stay as they are and onCurveStateChange sends
  // nothing.
  if (!m_history.pushCurve({kCurveStep, m_curve, record}, fromReset)) return false;
  historyRecorded();
  return true;
}

void CAlgorithmWidget::pushColorHistory(QVector<int> colour, bool resetBefore) {
  ParamRecord record;
  record.colour = colour;
  record.resetBefore = resetBefore;
  // One slider stands for the whole colour step; replayStep restores it from the record's colour
  // list and does not use the object.
  pushHistory(kColourStep, sliderOf(EPA_TEMP), record, false, false);
}

void CAlgorithmWidget::pushEffectHistory(QVector<int> effectStep) {
  ParamRecord record;
  record.effect = effectStep;
  pushHistory(kEffectStep, m_effectWidget, record, false, false);
}

ParamRecord CAlgorithmWidget::previousValue(const HistoryEntry& query, bool skipCurrent) const {
  // Undo asks this for the state to return to, because a step stores the value it set and not the
  // one it replaced.
  return m_history.previousValue(query, skipCurrent);
}

void CAlgorithmWidget::onUpdateCutValueconst(QVector<double> cut) {
  ParamRecord record;
  record.cut = cut;
  // A crop has no control of its own, so the object is null; replayStep needs only the cut.
  pushHistory(kCropStep, nullptr, record, false, false);
}
