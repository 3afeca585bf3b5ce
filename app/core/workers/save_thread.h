#pragma once
// Renders the finished picture once more at full size with every edit the user made, and lets the
// engine's save step write it to a file.
#include "algorithm_values.h"
#include "object_changes.h"
#include "one_shot_worker.h"

#include <QPoint>
#include <QVector>

namespace Zal {

class CSaveThread final : public CObjectChanges<COneShotWorker> {
 public:
  explicit CSaveThread(QObject* parent = nullptr);
  ~CSaveThread() override;

  // GUI thread, before start. `source` and `merged` are the client's sources and merge result (the
  // latter used only when it holds a picture); `curve` the tone curve, its last point the curve
  // editor's size; `cutRect` the crop (x, y, width, height, applied flag) in full-size pixels.
  // A path ending in ".hdr" or ".exr", in any case, saves the merged HDR image.
  bool setSaveInfo(const QString& outputPath, const QString& sourcePaths, CImageEntity* source, CImageEntity* merged,
                   const AlgorithmValues& values, QVector<QPoint> curve, const QVector<double>& cutRect,
                   int colorSpace, int quality, bool tiff16, int requestId);

 protected:
  // Merges and tone-maps, then renders every edit and saves; a failed merge ends the job.
  int executeJob(QString* message) override;

 private:
  void setFileOptions(const QString& outputPath, const QString& sourcePaths, int colorSpace, int quality, bool tiff16);
  void setToneMapping(const QString& sourcePaths, const AlgorithmValues& values);
  void setCrop(const QVector<double>& cutRect);
  void setEdits(const AlgorithmValues& values, const QVector<QPoint>& curve);
};

}  // namespace Zal
