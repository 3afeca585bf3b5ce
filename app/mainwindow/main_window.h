#pragma once
// The application window: menus, the left tool bar, the photo strip, the image view, the adjustment
// panel and the bottom bar; the window's states while the engine works; closing without losing
// edits.
#include "command_thread.h"
#include "main_window_form.h"
#include "render_view_host.h"

#include <zal/shell_system.h>

#include <QImage>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QVector>

#include <optional>

class ActionLabel;
class CAlgorithmWidget;
class CAlignmentDlg;
class CBatch;
class CCutDlg;
class CEffectWidget;
class CInformationDlg;
class CIsSave;
class CMergeHDRWidget;
class CRenderViewWidget;
class CScrollArea;
class CSettingsDlg;
class QAction;
class QApplication;
class QMenu;
class QTimer;
class QVBoxLayout;

// The sharing window's preview: the small preview scaled for a result of width x height, turned
// back by the view's rotation; `fit` tells the window how to size it (0 as is, 1 to 480 wide, -1
// to 400 high).
QImage sharePreview(const QImage& preview, int width, int height, int rotation, int& fit);

class CMainWindow : public QMainWindow, public Zal::CZalElement, public IRenderViewHost {
  Q_OBJECT

 public:
  // `base` is the engine client's instance; the text is not used.
  CMainWindow(Zal::CBase* base, const QString& = QString(), QWidget* parent = nullptr);
  ~CMainWindow() override;

  // Makes the window the application's event filter (the zoom slider's jump to a click).
  void setApplication(QApplication* app);

  // The image view's host.
  QSlider* zoomSlider() const override;
  void setZoomSliderValue(double zoom) override;
  bool isProcessing() const override { return m_processing; }
  void setProcessing() override;
  bool isSavingHdr() const override { return m_savingHdr; }
  void endPanelPicker() override;

  // What the panel, the editing tools, batch and sharing call.
  CAlgorithmWidget* algorithmWidget() const { return m_pAlgorithmsWidget; }
  CRenderViewWidget* renderView() const { return m_pRenderWidget; }
  bool isModified() const { return m_modified; }
  void setModified(bool modified);
  void updateCompareActions(bool changed);
  void setUndoEnabled(bool enabled);
  void setRedoEnabled(bool enabled);
  void getColorSettings(int& colorSpace, int& intent, int& quality) const;
  void getToneMappingParams(int mode, QVector<int>& out) const;
  int rotationAngle() const { return m_rotationAngle; }
  void setRotationAngle(int angle) { m_rotationAngle = angle; }
  void applyCut(QImage image, QVector<double> cut);
  // The exposure chooser's hand-over: the exposures (darkest first) become the document's sources,
  // all selected, and are merged with the given choices once the engine client has been reset.
  void mergeFiles(QStringList files, bool align, bool antiGhost);
  int execEffectDialog();
  // An opening of the effect dialog that ends without it, its first preview failed or late: the
  // window leaves its busy state and shows the message.
  void abandonEffectOpening(int messageId, const QString& text);
  void saveForShare(const QString& path, int requestId);

  // The three states of the controls.
  void setInitialState();
  void setBusyState();
  void setReadyState();
  void resetUndoRedo();

  void setImageName(const QString& name);
  const QString& imageName() const { return m_imageName; }

  // The document's sources as the photo strip records them, for the merge and the document's name.
  const QStringList& stripPaths() const { return m_stripPaths; }
  // The selected tiles in strip order: a merge gets its exposures in this order.
  const QList<ActionLabel*>& selectedTiles() const { return m_selectedTiles; }
  ActionLabel* currentTile() const { return m_currentTile; }
  const QStringList& thumbnailQueue() const { return m_thumbnailQueue; }
  int requestIdBase() const { return m_requestIdBase; }
  const QString& currentImagePath() const { return m_currentImagePath; }
  const QString& imageType() const { return m_imageType; }
  const QString& saveFilePath() const { return m_saveFilePath; }
  bool save16Bit() const { return m_save16Bit; }

  // The action of a menu entry by its text; null when there is none.
  QAction* action(const QString& text) const;
  const QList<QMenu*>& menus() const { return m_menus; }
  Ui::MainWindow& form() { return ui; }

 public slots:
  void onOpenFile();
  void onCheckUpdate();
  void onIPClientSaveFile(int requestId, bool ok);
  void onIsSaveYes();
  void onIsSaveNo();
  void runPendingAction(int parameter, int action);
  void onLoadFullImageOK(int requestId, bool ok);

  void onsaveFile();
  bool onsaveFileAs();
  void onMergeHDRImage();
  void onBatch();
  void onShare();
  void onAboutTarnwick();
  void onHomePage();
  void showSettings();

  void onSetZoomValue(int value);
  void onZoomFit();
  void onZoomOriginal();
  void onZoomUp();
  void onZoomDown();
  void onUndo();
  void onRedo();
  void onRotateClockwise();
  void onRotateCounterClockwise();
  void onactEffect();
  void onactCrop();
  void onIPClientUpdateFullImg(int requestId, QImage image);
  // The engine client's reset answer: the recorded source becomes the photo strip and is imported.
  void onIPClientResetServerOK(int requestId);
  void onIPClientUpdateWorkingImg(int requestId, int width, int height, int sourceWidth, int sourceHeight, int state,
                                  const QString& text, bool single16Bit, const QString& exif1 = QString(),
                                  const QString& exif2 = QString(), const QString& exif3 = QString(),
                                  bool loaded = false);
  void onIPClientUpdateResultImg(int requestId, const QImage& image);
  void onIPClientUpdateIcon(int requestId, const QImage& image, int code, int sourceWidth, int sourceHeight);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private slots:
  // The debug console: one typed line per tick; "exit" ends the event loop, any other line goes to
  // the engine's console.
  void cmdTimerLoop();
  void iconTimerLoop();
  void onDropUpdate(QStringList files);

 private:
  // Records unsaved changes for isWindowModified(); the title's text is fixed and carries no marker.
  void markWindowModified(bool modified);
  void createChildren();
  void createActions();
  void createMenus();
  void createToolBar();
  void initBottomBar();
  void setButtonTips();
  void createDialogs();
  void restoreWindowState();
  void saveWindowState();
  void saveColorSettings(int colorSpace, int intent, int quality);
  // Runs the save prompt for an action that waits for its answer.
  void askToSave(int action, int parameter);
  // Leaves the busy state after an engine answer.
  void leaveProcessing();
  // A close that waited for the thumbnail or the cancelled import goes on once its answer, success
  // or failure, has come.
  void completeCloseAfterIcon();
  void completeCloseAfterImport();
  void setZoomFromSlider(int position);
  // Runs the save request with the document's current values.
  void startSave(const QString& path, int requestId, bool tiff16);
  void rotateTo(int angle);
  // Opens a file chosen in the open dialog (empty path) or the given one.
  void openFile(const QString& path);
  void reloadDroppedFiles();
  // What every new document starts with: no effect, no crop, no rotation, no save target, an empty
  // strip and a new thumbnail generation; then the engine client's reset, whose answer loads the
  // recorded source.
  void startNewDocument();
  void advanceGeneration();
  // Refuses paths the engine client's import would split at its ';' separator, with a message.
  bool refuseSeparatorInNames(const QStringList& paths);
  // With a detail, the line under the message's sentence says what it is about.
  void showMessage(int id, const QString& text, const QString& detail = QString());

  // The photo strip.
  void clearPhotoStrip();
  ActionLabel* addTile(const QString& path, bool list);
  // Adds the tile to the selection, with the selected look.
  void markSelected(ActionLabel* tile);
  void classifyImageType(const QString& path);
  void setUpPanelForType();
  // Busy for the first photo of a new document: Undo and Redo off, panel disabled, wait animation.
  void enterLoadingState();
  void startImport(const QString& path);
  // Starts the engine client's import of ';'-joined paths; its answer with requestId sets the panel up.
  void importForPanel(const QString& paths, bool align, bool antiGhost, int requestId);
  // Whether this answer is the one the panel's set-up waits for; takes the set-up when it is.
  bool takePanelSetUp(int requestId);
  void requestThumbnail(const QString& path);

  // The merge of the selected tiles.
  void mergeSelectedImages();
  bool checkSelectedImages() const;
  // The common end of a shown result: the view shows it and the window is ready again.
  void showResult(const QImage& image);

  Ui::MainWindow ui;
  Zal::CCommandThread m_commandThread;
  QTimer* m_cmdTimer = nullptr;
  QTimer* m_iconTimer = nullptr;
  bool m_cmdExit = false;

  CRenderViewWidget* m_pRenderWidget = nullptr;
  CAlgorithmWidget* m_pAlgorithmsWidget = nullptr;
  CMergeHDRWidget* m_pMergeHDRWidget = nullptr;
  CAlignmentDlg* m_pAlignmentDlg = nullptr;
  CEffectWidget* m_pEffectWidget = nullptr;
  CBatch* m_pBatch = nullptr;
  CSettingsDlg* m_pSettingsDlg = nullptr;
  CIsSave* m_pIsSave = nullptr;
  CInformationDlg* m_pShutdownDlg = nullptr;
  CScrollArea* m_pDirScrollArea = nullptr;
  QWidget* m_pDirWidget = nullptr;
  QVBoxLayout* m_pDirLayout = nullptr;

  QList<QMenu*> m_menus;
  QList<QAction*> m_actions;

  bool m_processing = false;
  bool m_modified = false;
  bool m_undoEnabled = false;
  bool m_redoEnabled = false;
  int m_pendingAction = 0;
  int m_pendingParameter = 0;
  bool m_discardChosen = false;
  bool m_closeAfterIcon = false;
  bool m_closeAfterImport = false;
  bool m_fitRequested = false;
  int m_colorSpace = 0;
  int m_intent = 0;
  int m_quality = 2;
  QSize m_minimumSize;
  QSize m_maximumSize;
  QString m_imageName;
  int m_rotationAngle = 0;
  bool m_savedOnce = false;
  QString m_saveFilePath;
  bool m_save16Bit = false;
  bool m_savingHdr = false;
  // The load sources that the engine reset's answer takes, first non-empty one wins.
  QString m_pendingFile;
  QStringList m_droppedFiles;
  QStringList m_pendingDropList;
  QStringList m_pendingMergeList;

  QString m_currentImagePath;
  QString m_imageType;
  QString m_imageSuffix;
  int m_workingState = 0;
  // The import whose picture sets the panel up for its document: the request id its answer comes
  // with and the document generation it belongs to. One answer takes it; any other answer, a
  // repeated one included, leaves the panel and its undo history alone.
  struct SPanelSetUp {
    int requestId;
    int generation;
  };
  std::optional<SPanelSetUp> m_pendingSetUp;
  QPointer<CCutDlg> m_cropDialog;

  // Photo strip and thumbnail generations.
  QStringList m_stripPaths;
  QList<ActionLabel*> m_selectedTiles;
  ActionLabel* m_currentTile = nullptr;
  QStringList m_thumbnailQueue;
  QList<bool> m_thumbnailLoaded;
  int m_requestIdBase = 1000;
  static constexpr int kRequestIdStep = 1000;
  // The request id of a picture opened on its own, from the strip or a file.
  static constexpr int kOpenRequest = -1;
};
