#pragma once
// The adjustment panel on the right of the main window: every tone-mapping and adjustment control
// of the open picture, the undo history of the document, and the hand-over of the engine's small
// previews to the view. It never computes pixels: each change goes to the engine client.
#include "algorithm_form.h"
#include "param_history.h"

#include <QCursor>
#include <QImage>
#include <QPoint>
#include <QVector>
#include <QWidget>

class CCurveWidget;
class CEffectWidget;
class CMainWindow;
class CParameterSettingLog;
class CRenderViewWidget;
class QObject;
class QSlider;

namespace tarnwick::adjust {
struct SliderRow;
}

class CAlgorithmWidget : public QWidget, public Ui::AlgorithmWidget {
  Q_OBJECT

 public:
  // The image modes, kept for the history's first tone-mapping type.
  enum EImageMode { kLdrOrRawImage = 0, kHdrImage = 2, kMergedImage = 3 };

  // Keeps the main window, the view and the effect dialog without owning them. The panel starts
  // disabled until an image mode sets it up.
  CAlgorithmWidget(QWidget* parent, CMainWindow* mainWindow, CRenderViewWidget* renderView,
                   CEffectWidget* effectWidget);
  ~CAlgorithmWidget() override;

  // Set the panel up for a newly loaded or merged picture: every control at its default, without
  // sending anything, and an empty history.
  void initForLdrImage();
  void initForRawImage();
  void initForMergedImage(bool enable);
  void initForHdrImage();
  int imageMode() const { return m_imageMode; }

  // Every group back to its defaults, on the controls only.
  void resetAll();
  // The panel's body, curve editing and preset controls together.
  void setPanelEnabled(bool enable);

  // Fills the raw slider values of an adjustment values array (the caller zeroes its 43 entries;
  // the entries the panel does not own keep what the caller put there) and the tone curve: the
  // control points rounded, then the editor's size.
  void getParameterValues(int* values, QVector<QPoint>& curve) const;
  // The strengths of one method: 0 Balancer, 1 Enhancer, 2 Compressor, 3 image enhancement
  // (blend, then strength); any other mode leaves out alone.
  void getToneMappingParams(int mode, QVector<int>& out) const;
  void reloadPresetList();

  bool isModified() const { return m_modified; }
  // Also marks the main window and its compare controls.
  void setModified(bool modified);

  // The next small preview to arrive becomes the reference of the unedited picture.
  void takeNextPreviewAsOriginal() { m_nextPreviewIsOriginal = true; }
  QImage smallPreview() const { return m_smallPreview; }
  QImage originalPreview() const { return m_originalPreview; }

  CCurveWidget* curveWidget() const { return m_curve; }
  CParameterSettingLog* presets() const { return m_presets; }
  bool isPickerMode() const { return m_pickerMode; }

  // Empties the history: picking ends, Undo and Redo go off and nothing counts as modified.
  void clearHistory();
  // Step the history back or forward; true when the first (or the newest) step is reached.
  bool undo();
  bool redo();
  // Records a change (see CParamHistory::push); each recorded step enables Undo and disables Redo.
  bool pushHistory(int kind, QObject* object, const ParamRecord& record, bool append, bool replaceCurrent);
  // Records the tone curve as it stands; false when it equals the last one recorded after an edit.
  bool pushCurveHistory(bool fromReset);
  void pushColorHistory(QVector<int> colour, bool resetBefore);
  // Temperature, tint, red, green and blue onto the sliders without echo; the pair goes to the
  // engine, nothing is recorded.
  void setColorValues(QVector<int> colour);
  void pushEffectHistory(QVector<int> effectStep);
  ParamRecord previousValue(const HistoryEntry& query, bool skipCurrent) const;
  const CParamHistory& history() const { return m_history; }
  // Every reset button from the values on the controls, after showing at most one method's body.
  void updateResetButtons();

  // A preset's values and curve onto every control without any of them sending, recorded (unless
  // replaying the history) as a snapshot before and one after, then sent to the engine as one
  // parameter set with the window busy. Values beyond a control's range are limited by it; a curve
  // that is no curve point list is refused and nothing changes (false).
  bool applyPresetValues(const int* values, const QVector<QPoint>& curve, bool fromHistory);

 signals:
  void algValueChanged();

 public slots:
  void onUpdateBackgroundImg(int requestId, QImage image);
  void onSetRGB(QRgb colour);
  // A temperature and tint position pair onto the sliders and to the engine, recorded unless asked
  // not to; the pair the sliders already show is ignored.
  void onSetTempAndTint(int temperature, int tint);
  void onSetTempAndTint(int temperature, int tint, bool record);
  // Ends colour picking (the view asks for it on a right click).
  void setMousePickerEnabled();

  void autoScroll(bool checked);
  void toneMappingWidgetChange(bool checked, QObject* button = nullptr);
  void onSliderValueChanged(int value, QObject* slider = nullptr);
  void onWaitValueChanged(QObject* slider = nullptr);
  void onFirstCallBlendAlgorithmChanged();
  void onCurveStateChange(bool released, bool fromCode = false);
  void onSetEditingText(int value);
  void onTextChanged(const QString& text);
  void onEditingFinished();
  void setSomeEnabled(int value);
  void colorTempTintChange(bool record = false);
  void colorRGBChange(bool record = false);
  void onmousePickerchecked();
  void onAutoWhiteBalance();
  void onUpdateCutValueconst(QVector<double> cut);

  void resetToneMapping(bool widgetsOnly, bool record = true);
  void resetAutoEnhancement(bool widgetsOnly, bool record = true);
  void resetBasicAdjustment(bool widgetsOnly, bool record = true);
  void resetToneAdjustment(bool widgetsOnly, bool record = true);
  void resetCurve(bool widgetsOnly, bool record = true);
  void resetColor(bool widgetsOnly, bool record = true);
  void resetDetail(bool widgetsOnly, bool record = true);
  void resetVignettes(bool widgetsOnly, bool record = true);
  void resetNoiseReduction(bool widgetsOnly, bool record = true);

  void enableToneMappingResetBt();
  void enableAutoEnhancementResetBt();
  void enableBasicAdjustmentResetBt();
  void enableToneAdjustmentResetBt();
  void enableColorResetBt();
  void enableDetailResetBt();
  void enableVignettesResetBt();
  void enableNoiseReductionResetBt();
  void enableCurveResetBt(bool released);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void wireEditBoxes();
  void wireSliders();
  void wireGroups();
  void wireColour();
  void wireSections();
  void wireValues();
  void hideForGood();

  QSlider* sliderOf(int position) const;
  const tarnwick::adjust::SliderRow* rowOf(const QObject* slider) const;
  QPushButton* resetButtonOfGroup(int group) const;
  // A reset button's own enabled state: its group differs from the defaults. It holds while the
  // whole panel is disabled for engine work.
  bool isMarked(const QPushButton* resetButton) const;
  // A group back to its defaults: recorded first when asked, then the controls, then (unless only
  // the controls change) one engine run for the whole group.
  void resetGroup(int group, bool widgetsOnly, bool record);
  void sendGroupDefaults(int group, const QVector<const tarnwick::adjust::SliderRow*>& members);
  void setLiveSending(const tarnwick::adjust::SliderRow& row, bool on);
  void setBlendWaitingForFirstRelease();
  // Checks a tone-mapping choice without its toggled slot running, and shows its body.
  void checkChoiceQuietly(QRadioButton* choice);
  void setUpMode(bool enable, EImageMode mode);
  // The release of a slider as the panel sees it before the slider does.
  void sliderReleasedByFilter(const tarnwick::adjust::SliderRow& row, QSlider* slider);
  // The edit box shows its slider's value again; nothing typed is kept.
  void refillEditBox(const tarnwick::adjust::SliderRow& row);
  void setLineEditValue(int value, QSlider* slider);
  // The first change of a released value, a blend or a tone-mapping choice marks the document.
  void markModifiedOnce();
  // A slider of the colour group: the colour conversions run without recording or sending.
  void setTempTintLinked(bool linked);
  // The colour group's sending: temperature and tint to the engine, red, green and blue to the
  // colour conversion.
  void setColourSending(bool on);
  // The red, green and blue sliders' link to the colour conversion.
  void setBalanceLinked(bool linked);
  // The tone curve as it leaves the panel: rounded control points, then the editor's size.
  QVector<QPoint> curveList() const;
  void endPickerMode();
  // The five colour sliders as the history records them.
  QVector<int> colourList() const;
  // Undo and redo: the step at index re-applied, with the values before it (undo) or its own.
  void replayStep(int index, bool undo);
  // A slider's value back on the slider, its group's reset mark, and the value to the engine.
  void replaySliderValue(QSlider* slider, int value, bool mark, bool undo);
  // Every control of a reset group back to its value before the reset, with one engine run.
  void undoGroupReset(const QVector<HistoryEntry>& step);
  // A recorded tone curve back on the editor and to the engine. A record of neither a user curve
  // nor a marked group resets the whole tone-adjustment group when groupMayReset.
  void replayCurve(const ParamRecord& record, bool groupMayReset);
  void historyRecorded();

  CMainWindow* m_mainWindow;
  CRenderViewWidget* m_renderView;
  CEffectWidget* m_effectWidget;
  CParameterSettingLog* m_presets = nullptr;
  CCurveWidget* m_curve = nullptr;
  QCursor m_pickerCursor;
  bool m_pickerMode = false;
  bool m_modified = false;
  bool m_textEdited = false;
  QWidget* m_currentBody = nullptr;
  int m_imageMode = kLdrOrRawImage;
  bool m_nextPreviewIsOriginal = false;
  QImage m_smallPreview;
  QImage m_originalPreview;
  CParamHistory m_history;
};
