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
class CDummyShellSystem;
class CImageEntity;
class CPostProcessThread;

class CIPClient : public QObject {
  Q_OBJECT

 public:
  // The tone-mapping and image-enhancement values, indexed by EPipelineId 0 to 7.
  static constexpr int kHeldValueCount = 8;
  using HeldValues = std::array<int, kHeldValueCount>;
  static constexpr HeldValues kDefaultHeldValues{0, 58, 45, 42, 0, 58, 0, -1};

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

  QImage getLDRCacheImage() const;
  void getLDRCacheSize(int& width, int& height) const;
  void getShareImageSize(int& width, int& height) const;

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

  // The crop as the small worker sees it: `crop` (x, y, width, height, output width, output
  // height, ...) scaled from the full LDR cache size to the small one.
  static QVector<double> scaleCropToSmall(const QVector<double>& crop, int fullWidth, int fullHeight, int smallWidth,
                                          int smallHeight);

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
  void resetOK(int requestId);
  void saveOK(int requestId, bool ok);
  void pipelineInfo(int requestId, int stage, const QString& text);
  void updateEffect(int requestId, const QImage& image, int code);
  void updateFullImg(int requestId, const QImage& image);
  void loadFullOK(int requestId, bool ok);

 public slots:
  void onThreadFinished(int code, const QString& message, int requestId);
  void onThreadLog(const QString& message, int level, int code, int requestId);
  // A progress message of the batch worker, passed on unchanged.
  void onUpdateBathMsg(const QString& message, int value);

 private:
  // The named entity of the client's project, or null when the project lacks it.
  CImageEntity* entity(const char* name) const;
  // A copy of image 0 of the named entity; null when it has none.
  QImage image(const char* name) const;
  void restoreDefaults();
  std::unique_ptr<CPostProcessThread> startPostProcess(bool small);
  // Posts to the full-size worker, then to the small one.
  template <class Post>
  void postToBoth(Post post);

  HeldValues held_ = kDefaultHeldValues;
  std::array<bool, kHeldValueCount> runOnChange_{};
  int sourceWidth_ = 0;
  int sourceHeight_ = 0;
  CBase* base_ = nullptr;
  std::unique_ptr<CDummyShellSystem> shell_;
  std::unique_ptr<CPostProcessThread> full_;
  std::unique_ptr<CPostProcessThread> small_;
};

}  // namespace Zal

// The program's one client, set by main.
extern Zal::CIPClient* g_pIPClient;
