#pragma once
// The program's one gateway to the engine: an engine instance whose project holds the image
// entities that all pixels pass through, the tone-mapping values of the open document, and the
// workers that do the work. Every operation runs on the GUI thread; workers answer through queued
// connections and their results come back as this object's signals with the caller's request id.
#include "algorithm_values.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QVector>

#include <array>
#include <memory>

namespace Zal {

class CBase;
class CBatchThread;
class CDummyShellSystem;
class CEffectIcon;
class CEffectThread;
class CEngineWorker;
class CIEThread;
class CImageEntity;
class CImportThread;
class CPostProcessThread;
class CSaveThread;
class CTMOThread;

class CIPClient : public QObject {
  Q_OBJECT

 public:
  // The tone-mapping and image-enhancement values, indexed by EPipelineId 0 to 7.
  static constexpr int kHeldValueCount = 8;
  using HeldValues = std::array<int, kHeldValueCount>;
  static constexpr HeldValues kDefaultHeldValues{0, 58, 45, 42, 0, 58, 0, -1};
  // The small copy of the edited picture that the effect preview worker leaves for the effect
  // thumbnails.
  static constexpr const char* kEffectThumbnailSource = "EffectThumbnailSourceImageEntity";

  explicit CIPClient(QObject* parent = nullptr);
  ~CIPClient() override;

  // Document reset: defaults, fresh post-processing workers, resetOK for an empty scope.
  void reset(int requestId, const QString& scope, int);
  // Drops the document's pictures, restores the small sizes and the defaults, restarts the
  // post-processing workers.
  void clearImages();
  // Replaces both post-processing workers with fresh ones.
  void restartPostProcess();
  // Sizes the small entities and refreshes them from the large ones.
  void resetEntitySizes();

  // Whether an import, a thumbnail (source or effect) or an exposure-chooser thumbnail is under way.
  bool isImporting() const;
  bool isIconBusy() const;
  bool isHDRIconBusy() const;
  // Whether a save of the main window or the sharing window is under way.
  bool isSaving() const { return save_ != nullptr; }
  QImage getLDRCacheImage() const;
  void getLDRCacheSize(int& width, int& height) const;
  void getShareImageSize(int& width, int& height) const;

  // Import and the tone-mapping stage.
  void importImages(const QString& paths, bool alignment, bool antiGhost, int requestId, int colorSpace, int intent,
                    int screenWidth, int screenHeight, int);
  void cancelImport();
  // The next finished tone mapping is a new document's first: it reports whether the picture is a
  // single 16-bit one.
  void setFirstLoad() { firstToneMapping_ = true; }
  void runToneMapping(int requestId);
  void runImageEnhance(int requestId);

  // Requests to the post-processing workers.
  void refreshPipeline(int requestId);
  void setAlgorithmValue(int pid, int value, int requestId, bool coalesce, bool quiet);
  void setAlgorithmValues(int pid, const QVector<int>& values, int requestId, bool coalesce);
  void setAlgorithmPoints(int pid, const QVector<QPoint>& points, int requestId, bool coalesce);
  void setAlgorithmRect(int pid, const QVector<double>& values, int requestId, bool coalesce);
  void enableAlgorithm(int pid, bool enable);
  void runAlgorithm(int pid, int requestId);
  void applyParameterSet(const int* values, QVector<QPoint> curve);
  void getPreview(double outputWidth, double outputHeight, double left, double top, double width, double height,
                  int rotation, int requestId, bool coalesce, double scale, double zoom);

  // Thumbnails.
  void importIcon(const QString& path, int targetWidth, int targetHeight, int requestId, int);
  void importHDRIcon(const QString& path, int targetWidth, int targetHeight, int requestId, int);
  void renderEffectIcon(int effectIndex, int reserved, int requestId);
  // A number that changes whenever the picture the effect thumbnails are made from has changed
  // since the last call: the effect grid makes its thumbnails again only then.
  int effectThumbnailRevision();

  // The effect dialog's preview worker.
  void startEffectThread(const int* values, QVector<QPoint> curve);
  void setEffectValue(int pid, int value, int requestId, bool coalesce);

  // Save and batch. `cutRect` (x, y, width, height, applied) is in the working picture's pixels
  // and is rescaled in place to the merge result's when the two differ.
  void saveImage(const QString& outputPath, const int* values, QVector<QPoint> curve, QVector<double>& cutRect,
                 int colorSpace, int quality, bool tiff16, int requestId, int, int, int);
  // Starts a batch worker on the description, in place of an earlier one; its progress comes back
  // as updateBatchMsg. Pause and stop toggle the worker's flags; without a worker they do nothing.
  void startBatch(const QString& batchXml, int requestId);
  void pauseBatch();
  void stopBatch();
  // Whether a batch worker is running, or has ended and its end has not arrived yet.
  bool isBatchRunning() const { return batch_ != nullptr; }

  // The crop as the small worker sees it: `crop` (x, y, width, height, output width, output
  // height, ...) scaled from the full LDR cache size to the small one.
  static QVector<double> scaleCropToSmall(const QVector<double>& crop, int fullWidth, int fullHeight, int smallWidth,
                                          int smallHeight);
  // The save crop (x, y, width, height, applied) scaled from the working picture's size to the
  // merge result's.
  static void scaleCutRectToMerge(QVector<double>& cutRect, int fromWidth, int fromHeight, int toWidth,
                                  int toHeight);

  const HeldValues& heldValues() const { return held_; }
  bool runOnChange(int pid) const { return runOnChange_[pid]; }
  CBase* base() const { return base_; }

 signals:
  void updateWorkingImg(int requestId, int width, int height, int sourceWidth, int sourceHeight, int state,
                        const QString& text, bool single16Bit, QString exif1 = QString(), QString exif2 = QString(),
                        QString exif3 = QString(), bool loaded = false);
  void updatePreview(int requestId, const QImage& image);
  void updateSmallPreview(int requestId, const QImage& image);
  void updateIcon(int requestId, const QImage& image, int code, int sourceWidth, int sourceHeight);
  void updateHDRIcon(int requestId, const QImage& image, int code, int sourceWidth, int sourceHeight);
  void updateEffectIcon(int requestId, const QImage& image, int code, int width, int height);
  void updateBatchMsg(const QString& message, int value);
  // The batch worker's steps within an item and its items that failed, passed on unchanged.
  void batchStep(int index, int count, int step);
  void batchItemFailed(int index, int count, const QString& reason);
  // The batch worker has ended and is gone: after its last progress message, or without one.
  void batchFinished(int requestId);
  void resetOK(int requestId);
  void saveOK(int requestId, bool ok);
  void pipelineInfo(int requestId, int stage, const QString& text);
  void updateEffect(int requestId, const QImage& image, int code);
  void updateFullImg(int requestId, const QImage& image);
  void loadFullOK(int requestId, bool ok);

 public slots:
  // The result of the worker that sent it; results of workers the client no longer keeps are
  // dropped.
  void onThreadFinished(int code, const QString& message, int requestId);
  void onThreadLog(const QString& message, int level, int code, int requestId);
  // A progress message of the batch worker, passed on unchanged.
  void onUpdateBathMsg(const QString& message, int value);

 private slots:
  // A replaced effect preview worker's thread has ended: it goes, and its successor starts.
  void onEffectWorkerRetired();

 private:
  // The named entity of the client's project, or null when the project lacks it.
  CImageEntity* entity(const char* name) const;
  // A copy of image 0 of the named entity; null when it has none.
  QImage image(const char* name) const;
  void restoreDefaults();
  std::unique_ptr<CPostProcessThread> startPostProcess(bool small);
  // Connects a worker's finished and log to this client, queued. A result that arrives after the
  // worker has been deleted is dropped rather than matched by its stale address.
  void listenTo(CEngineWorker* worker);
  void handleFinished(const QObject* worker, int code, const QString& message, int requestId);
  // A working image of state -1 with `why`, and no small preview.
  void reportNoPicture(int requestId, const QString& why);
  void importFinished(int code, int requestId);
  // A failed merge or tone mapping is reported as a working image of state -1 with the engine's text.
  void toneMappingFinished(int code, const QString& message, int requestId);
  // Ends a thumbnail worker and emits `signal` with its picture and source size.
  using ThumbnailSignal = void (CIPClient::*)(int, const QImage&, int, int, int);
  void thumbnailFinished(std::unique_ptr<CImportThread>& worker, const char* entityName, ThumbnailSignal signal,
                         int code, const QString& message, int requestId);
  // Both post-processing pipelines again from the noise step. With `viewAsks` the full-size
  // worker renders without answering: after a tone mapping the view asks for the preview of its
  // own region when the working image arrives, and that request is the one answer the caller gets.
  void rerunFromNoise(int requestId, bool viewAsks);
  // Both post-processing pipelines again from the blend step, each answered with `requestId`.
  void rerunFromBlend(int requestId);
  // Creates a worker of the client's, lets `setUp` configure it and starts it in place of the one
  // in `slot` (whose deletion waits for its run).
  template <class Worker, class SetUp>
  void startWorker(std::unique_ptr<Worker>& slot, SetUp setUp);
  // Posts to the full-size worker, then to the small one.
  template <class Post>
  void postToBoth(Post post);

  QString sourcePaths_;
  HeldValues held_ = kDefaultHeldValues;
  std::array<bool, kHeldValueCount> runOnChange_{};
  bool firstToneMapping_ = true;
  int sourceWidth_ = 0;
  int sourceHeight_ = 0;
  bool alignment_ = false;
  bool antiGhost_ = false;
  std::array<QString, 3> exif_;
  CBase* base_ = nullptr;
  std::unique_ptr<CDummyShellSystem> shell_;
  std::unique_ptr<CImportThread> import_;
  std::unique_ptr<CImportThread> icon_;
  std::unique_ptr<CImportThread> hdrIcon_;
  std::unique_ptr<CTMOThread> toneMapping_;
  std::unique_ptr<CIEThread> enhancement_;
  std::unique_ptr<CSaveThread> save_;
  std::unique_ptr<CEffectIcon> effectIcon_;
  std::unique_ptr<CEffectThread> effect_;
  // The effect thumbnails' picture as effectThumbnailRevision last saw it.
  QImage effectThumbnailSource_;
  int effectThumbnailRevision_ = 0;
  // A replaced effect preview worker whose thread has not ended yet.
  std::unique_ptr<CEffectThread> retiredEffect_;
  std::unique_ptr<CPostProcessThread> full_;
  std::unique_ptr<CPostProcessThread> small_;
  std::unique_ptr<CBatchThread> batch_;
};

}  // namespace Zal

// The program's one client, set by main.
extern Zal::CIPClient* g_pIPClient;
