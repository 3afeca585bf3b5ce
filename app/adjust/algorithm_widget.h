#pragma once
// The adjustment panel on the right of the main window: the edit values the engine renders with and
// the undo history of the document.
#include "param_record.h"

#include <QImage>
#include <QPoint>
#include <QVector>
#include <QWidget>

class CEffectWidget;
class CMainWindow;
class CRenderViewWidget;
class QObject;

class CAlgorithmWidget : public QWidget {
  Q_OBJECT

 public:
  // Keeps the main window, the view and the effect dialog without owning them.
  CAlgorithmWidget(QWidget* parent, CMainWindow* mainWindow, CRenderViewWidget* renderView,
                   CEffectWidget* effectWidget);

  // Fills the edit values (the caller zeroes the 43 entries first) and appends the tone curve's
  // control points followed by the curve editor's size.
  void getParameterValues(int* values, QVector<QPoint>& curve) const;
  void getToneMappingParams(int mode, QVector<int>& out) const;

  bool isModified() const { return m_modified; }
  // Also marks the main window and its compare controls.
  void setModified(bool modified);
  void setPanelEnabled(bool enabled);

  void initForLdrImage();
  void initForRawImage();
  void initForHdrImage();
  void initForMergedImage(bool enable);
  int toneMappingType() const { return m_toneMappingType; }

  void takeNextPreviewAsOriginal() { m_nextPreviewIsOriginal = true; }
  QImage smallPreview() const { return m_smallPreview; }
  QImage originalPreview() const { return m_originalPreview; }
  void reloadPresetList() {}

  // Step the history back or forward; true when the first (or the newest) step is reached.
  bool undo();
  bool redo();
  // Drops the redo steps and appends an undo step; enables Undo and disables Redo in the window.
  bool pushHistory(int kind, QObject* object, const ParamRecord& record, bool append, bool replaceCurrent);

 public slots:
  void onSetRGB(QRgb colour);
  void onUpdateBackgroundImg(int requestId, QImage image);
  void setMousePickerEnabled();
  void onSetTempAndTint(int temperature, int tint);

 private:
  struct SStep {
    int kind;
    QObject* object;
    ParamRecord record;
  };
  void resetFor(int toneMappingType);
  // Re-applies the document state of the steps up to the current one.
  void applyCurrentStep();

  CMainWindow* m_mainWindow;
  CRenderViewWidget* m_renderView;
  QWidget* m_body;
  bool m_modified = false;
  int m_toneMappingType = 0;
  bool m_nextPreviewIsOriginal = false;
  QImage m_smallPreview;
  QImage m_originalPreview;
  QVector<SStep> m_history;
  int m_current = -1;
};
