#pragma once
// Renders the large preview of the effect dialog: the current picture with every adjustment, one
// photo effect and its strength. It stays started while the dialog is in use and takes commands:
// pid 1 shows an effect (the value is its id) at full strength, pid 2 sets the blend value (0 to
// 100; 0 is the full effect), pid 35 renders the whole chain again.
#include "algorithm_values.h"
#include "object_changes.h"
#include "queued_worker.h"

#include <QImage>
#include <QPoint>
#include <QVector>

#include <mutex>
#include <optional>

namespace Zal {

class CEffectThread final : public CObjectChanges<CQueuedWorker> {
 public:
  enum ECommand { ShowEffect = 1, SetBlend = 2, RenderAll = EPA_PIPELINE_BEGIN };
  // The request id of the first render.
  static constexpr int kFirstRenderRequestId = 11;

  explicit CEffectThread(QObject* parent = nullptr);
  ~CEffectThread() override;

  // GUI thread, before start: shares `source` (the full-size post-processing worker's cropped
  // picture), `output` and `thumbnailSource`, applies the adjustments and queues the first render,
  // which the worker thread runs first and answers with request id 11. That render also leaves a
  // small copy of the turned and adjusted picture, without effect, in `thumbnailSource`.
  bool setEffectInfo(CImageEntity* source, CImageEntity* output, CImageEntity* thumbnailSource,
                     const AlgorithmValues& values, QVector<QPoint> curve);

  // Posts a command; false when it was parked because a render runs and `coalesce` allows it.
  bool pipeline(int pid, int value, int requestId, bool coalesce);

  // The picture of the newest answer, converted on the worker thread before the answer went out,
  // so that taking it costs the GUI thread nothing.
  QImage preview() const;

  // The executor, on the worker thread.
  void setPipeline(const SPipelineCommand& command);

 protected:
  void executeCommand(const SPipelineCommand& command) override { setPipeline(command); }
  void resetWorkerState() override;

 private:
  struct SAnswer {
    int code = 0;
    QString message;
  };

  void applyAdjustments(const AlgorithmValues& values, const QVector<QPoint>& curve);
  SAnswer renderAll();
  SAnswer showEffect(int effectId);
  // No answer when the strength did not change or the command asked for none.
  std::optional<SAnswer> setBlend(const SPipelineParam& param);
  void answer(const SAnswer& answer);

  // Looked up once at set-up.
  CAlgorithmGlobalEffect* effect_ = nullptr;
  CAlgorithmImageBlend* blend_ = nullptr;
  CImageEntity* output_ = nullptr;

  mutable std::mutex previewMutex_;
  QImage preview_;  // guarded by previewMutex_
};

}  // namespace Zal
