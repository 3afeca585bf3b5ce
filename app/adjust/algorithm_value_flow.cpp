// How the panel's controls reach the engine client: live and released slider values, the blend's
// first release, the tone-mapping choice and the tone curve; and how the edit boxes and the
// sliders follow each other.
#include "algorithm_widget.h"

#include "curve_widget.h"
#include "engine_requests.h"
#include "main_window.h"
#include "panel_constants.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

using namespace tarnwick::adjust;

namespace {

// The blend's `wait`: waiting for its first release, and live after it.
constexpr int kBlendWaiting = 0;
// replaySliderValue takes only 1 as waiting for the engine, so neither blend value leads it down
// the released path there.
constexpr int kBlendLive = 2;
// Image enhancement starts at this strength when the blend is first released.
constexpr int kFirstEnhanceStrength = 80;

// Reads the button address that wireGroups stored on the slider, so it works only for sliders
// wired there.
QPushButton* resetButtonOf(const QObject* slider) { return fromAddress<QPushButton>(slider->property("resetBt")); }

}  // namespace

// The unique connection makes switching on twice harmless; a second plain connection would send
// each value twice.
void CAlgorithmWidget::setLiveSending(const SliderRow& row, bool on) {
  QSlider* s = slider(row);
  if (on)
    connect(s, SIGNAL(valueChanged(int)), this, SLOT(onSliderValueChanged(int)), Qt::UniqueConnection);
  else
    disconnect(s, SIGNAL(valueChanged(int)), this, SLOT(onSliderValueChanged(int)));
}

// Callers cut this link while they set temperature or tint themselves, then run
// colorTempTintChange once by hand and link again.
void CAlgorithmWidget::setTempTintLinked(bool linked) {
  for (const SliderRow& row : sliderTable()) {
    if (!isTempOrTint(row)) continue;
    if (linked)
      connect(slider(row), SIGNAL(valueChanged(int)), this, SLOT(colorTempTintChange()), Qt::UniqueConnection);
    else
      disconnect(slider(row), SIGNAL(valueChanged(int)), this, SLOT(colorTempTintChange()));
  }
}

void CAlgorithmWidget::setBalanceLinked(bool linked) {
  for (const SliderRow& row : sliderTable()) {
    if (row.group != kColour || isTempOrTint(row)) continue;
    if (linked)
      connect(slider(row), SIGNAL(valueChanged(int)), this, SLOT(colorRGBChange()), Qt::UniqueConnection);
    else
      disconnect(slider(row), SIGNAL(valueChanged(int)), this, SLOT(colorRGBChange()));
  }
}

// Covers the live sending of temperature and tint and the balance sliders' link, but not the link
// that setTempTintLinked switches. A caller that switches it off must switch it on again.
void CAlgorithmWidget::setColourSending(bool on) {
  for (const SliderRow& row : sliderTable())
    if (isTempOrTint(row)) setLiveSending(row, on);
  setBalanceLinked(on);
}

// m_modified lets only the first change through, until clearHistory or setModified(false) lowers
// it.
void CAlgorithmWidget::markModifiedOnce() {
  if (m_modified) return;
  m_modified = true;
  m_mainWindow->setModified(true);
  m_mainWindow->updateCompareActions(true);
}

// As a slot it gets no slider and asks sender(); a direct call must name the slider, because
// sender() would not be it.
void CAlgorithmWidget::onSliderValueChanged(int value, QObject* slider) {
  // Only the slider's own signal may be coalesced; program calls such as undo never are.
  const bool coalesce = slider == nullptr;
  QObject* source = slider ? slider : sender();
  setAlgorithmValue(source->property("algorithm").toInt(), value, kLiveRequest, coalesce, false);
  if (!m_modified) {
    m_modified = true;
    m_mainWindow->updateCompareActions(true);
  }
  m_mainWindow->setModified(true);
  emit algValueChanged();
}

// sliderReleased() carries no value, so the value is read from the slider. Direct calls serve
// changes without such a signal: typed text, page-step clicks and undo.
void CAlgorithmWidget::onWaitValueChanged(QObject* slider) {
  auto* source = qobject_cast<QSlider*>(slider ? slider : sender());
  const int value = source->value();
  m_mainWindow->setProcessing();
  setAlgorithmValue(source->property("algorithm").toInt(), value, kReleasedRequest, false, false);
  markModifiedOnce();
  emit algValueChanged();
}

// Runs once per waiting period: it disconnects itself and leaves later changes to live sending.
// Released at 40, the blend goes out as 40 and then the enhancement strength as 80; the strength
// slider itself is not moved here.
void CAlgorithmWidget::onFirstCallBlendAlgorithmChanged() {
  QSlider* blend = sliderOf(EPA_BLEND);
  const int value = blend->value();
  blend->setProperty("wait", kBlendLive);
  disconnect(blend, SIGNAL(sliderReleased()), this, SLOT(onFirstCallBlendAlgorithmChanged()));
  setLiveSending(*rowOf(blend), true);
  markModifiedOnce();
  m_mainWindow->setProcessing();
  setAlgorithmValue(EPA_BLEND, value, kReleasedRequest, false, true);
  setAlgorithmValue(EPA_IE_STRENGTH, kFirstEnhanceStrength, kReleasedRequest, false, false);
}

// Reverses what the first release switched. The unique connection matters because wireValues may
// already have made the same one, and a release would then run the slot twice.
void CAlgorithmWidget::setBlendWaitingForFirstRelease() {
  QSlider* blend = sliderOf(EPA_BLEND);
  blend->setProperty("wait", kBlendWaiting);
  setLiveSending(*rowOf(blend), false);
  connect(blend, SIGNAL(sliderReleased()), this, SLOT(onFirstCallBlendAlgorithmChanged()), Qt::UniqueConnection);
}

// A change of choice also toggles the old button off; that signal ends here at once, so one change
// is handled once.
void CAlgorithmWidget::toneMappingWidgetChange(bool checked, QObject* button) {
  if (!checked) return;
  auto* choice = qobject_cast<QRadioButton*>(button ? button : sender());
  if (button) {
    // The signal is cut while the button is checked from code; otherwise the slot would run again
    // as if the user had chosen, and record a step.
    disconnect(choice, SIGNAL(toggled(bool)), this, SLOT(toneMappingWidgetChange(bool)));
    choice->setChecked(true);
    connect(choice, SIGNAL(toggled(bool)), this, SLOT(toneMappingWidgetChange(bool)));
  }
  const int type = choice->property("type").toInt();
  // Only a choice made by the user is recorded. A step pushed during undo or redo would switch
  // Redo off through historyRecorded.
  if (!button) {
    ParamRecord record;
    record.value = type;
    record.group = 0;
    record.resetBefore = isMarked(reset[1]);
    pushHistory(kToneMappingStep, choice, record, false, false);
  }
  // The body may be null: wireSections stores none for NoneRadioButton, so choosing it just hides
  // the previous one.
  if (m_currentBody) m_currentBody->hide();
  m_currentBody = fromAddress<QWidget>(choice->property("widget"));
  if (m_currentBody) m_currentBody->show();
  m_mainWindow->setProcessing();
  setAlgorithmValue(EPA_TONEMAPPING, type, kReleasedRequest, false, false);
  if (!m_modified) {
    m_modified = true;
    m_mainWindow->setModified(true);
  }
  emit algValueChanged();
}

void CAlgorithmWidget::onCurveStateChange(bool released, bool fromCode) {
  if (released) {
    // Releasing the editor on the curve already recorded sends nothing.
    if (!pushCurveHistory(false)) {
      emit algValueChanged();
      return;
    }
    // 5 is the curve's own mark and 4 the mark of the whole tone-adjustment group; an edited curve
    // sets both.
    for (int button : {5, 4})
      if (!isMarked(reset[button])) reset[button]->setEnabled(true);
    setAlgorithmPoints(EPA_CURVE, curveList(), kLiveRequest, false);
  } else {
    // Points from a drag in progress pass true as the last argument; points set by code pass
    // false, as released ones do.
    setAlgorithmPoints(EPA_CURVE, curveList(), kLiveRequest, !fromCode);
  }
  markModifiedOnce();
  emit algValueChanged();
}

// --- edit boxes -----------------------------------------------------------------------------------

void CAlgorithmWidget::setLineEditValue(int value, QSlider* s) {
  const SliderRow* row = rowOf(s);
  lineEdit(*row)->setText(tarnwick::adjust::shownText(*row, value));
}

// Puts the slider's value back into the box. setText emits textChanged, so with the slots
// connected the refill would count as typing and be committed later.
void CAlgorithmWidget::refillEditBox(const SliderRow& row) {
  QLineEdit* edit = lineEdit(row);
  disconnect(edit, &QLineEdit::editingFinished, this, &CAlgorithmWidget::onEditingFinished);
  disconnect(edit, &QLineEdit::textChanged, this, &CAlgorithmWidget::onTextChanged);
  setLineEditValue(slider(row)->value(), slider(row));
  m_textEdited = false;
  connect(edit, &QLineEdit::editingFinished, this, &CAlgorithmWidget::onEditingFinished);
  connect(edit, &QLineEdit::textChanged, this, &CAlgorithmWidget::onTextChanged);
}

void CAlgorithmWidget::onSetEditingText(int value) {
  const SliderRow* row = rowOf(sender());
  QLineEdit* edit = lineEdit(*row);
  // Taking the focus makes another box lose it and finish its editing; that box's slots are still
  // connected, so its text can be committed.
  edit->setFocus();
  disconnect(edit, &QLineEdit::editingFinished, this, &CAlgorithmWidget::onEditingFinished);
  disconnect(edit, &QLineEdit::textChanged, this, &CAlgorithmWidget::onTextChanged);
  setLineEditValue(value, slider(*row));
  connect(edit, &QLineEdit::editingFinished, this, &CAlgorithmWidget::onEditingFinished);
  connect(edit, &QLineEdit::textChanged, this, &CAlgorithmWidget::onTextChanged);
}

void CAlgorithmWidget::onTextChanged(const QString&) { m_textEdited = true; }

void CAlgorithmWidget::onEditingFinished() {
  // editingFinished comes on Return and again when the focus leaves; the flag, shared by all
  // boxes, lets typed text be committed only once.
  if (!m_textEdited) return;
  m_textEdited = false;
  const SliderRow* row = rowOf(sender());
  // Committed: Undo and Redo act on the photograph again, also while the box keeps the focus.
  lineEdit(*row)->setModified(false);
  QSlider* s = slider(*row);
  const QString text = lineEdit(*row)->displayText();
  // The box keeps what was typed while the slider follows it.
  disconnect(s, &QSlider::valueChanged, this, &CAlgorithmWidget::onSetEditingText);
  // No value means the text cannot be used: the box returns to the slider's value and no step is
  // recorded.
  const std::optional<int> value = tarnwick::adjust::valueFromText(*row, text);
  if (!value) {
    refillEditBox(*row);
  } else if (isTempOrTint(*row)) {
    // With the link cut, setValue does not start colorTempTintChange; it runs once below with
    // true, as after a mouse release.
    setTempTintLinked(false);
    s->setValue(*value);
    colorTempTintChange(true);
    setTempTintLinked(true);
  } else {
    s->setValue(*value);
    const bool released = row->group == kToneMapping || row->group == kNoise;
    // Typing produces no sliderReleased(), so these two groups are sent from here.
    if (released) onWaitValueChanged(s);
    ParamRecord record;
    record.value = *value;
    record.group = row->group;
    record.resetBefore = released || isMarked(resetButtonOf(s));
    pushHistory(kSliderStep, s, record, false, false);
  }
  connect(s, &QSlider::valueChanged, this, &CAlgorithmWidget::onSetEditingText);
}

// The sender decides which sliders depend on the value, and a sender other than the sharpening
// amount counts as the lens amount. An amount of 0 disables them, and any other value enables
// them.
void CAlgorithmWidget::setSomeEnabled(int value) {
  const auto editOf = [this](int position) { return lineEdit(*rowOf(sliderOf(position))); };
  const QList<QWidget*> dependents =
      sender() == sliderOf(EPA_SMOOTHSHARP_AMOUNT)
          ? QList<QWidget*>{sliderOf(EPA_SMOOTHSHARP_RADIUS), editOf(EPA_SMOOTHSHARP_RADIUS),
                            sliderOf(EPA_SMOOTHSHARP_THRESHOLD)}
          : QList<QWidget*>{sliderOf(EPA_LENS_MIDPOINT), editOf(EPA_LENS_MIDPOINT)};
  for (QWidget* w : dependents) w->setEnabled(value != 0);
}

// --- releases seen by the event filter ------------------------------------------------------------

void CAlgorithmWidget::sliderReleasedByFilter(const SliderRow& row, QSlider* s) {
  // Colour steps are left to the colour functions, called with true. Their links are cut
  // meanwhile, so a slider set inside them cannot start the same work again.
  if (row.group == kColour) {
    if (isTempOrTint(row)) {
      setTempTintLinked(false);
      colorTempTintChange(true);
      setTempTintLinked(true);
    } else {
      setColourSending(false);
      colorRGBChange(true);
      setColourSending(true);
    }
    return;
  }
  ParamRecord record;
  record.value = s->value();
  record.group = row.group;
  record.resetBefore = isMarked(resetButtonOf(s));
  if (!pushHistory(kSliderStep, s, record, false, false)) return;
  // The event filter sees the release before the slider does, so isSliderDown() is still true at
  // the end of a drag.
  const QVariant wait = s->property("wait");
  // A dragged slider is sent by its own sliderReleased(); a page-step click is sent from here.
  if (!wait.isValid() || s->isSliderDown()) return;
  // Once the blend is live, the click's value has already gone out through valueChanged, so
  // nothing more is sent.
  if (row.position == EPA_BLEND) {
    if (wait.toInt() == kBlendWaiting) onFirstCallBlendAlgorithmChanged();
  } else {
    onWaitValueChanged(s);
  }
}
