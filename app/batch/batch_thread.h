#pragma once
// The batch worker: carries out one batch job on a thread of its own, with an engine instance of
// its own built from "batch.cfg". It lists the input folder, forms the items (groups of
// bracketed exposures, or single files), has the engine merge, tone-map and adjust each, saves the
// results into the output folder, reports progress after every item and ends every run with
// finished(0, "exitBatch", requestId). It forwards every message of its engine log.
#include "batch_folder.h"
#include "batch_job.h"
#include "batch_objects.h"
#include "batch_progress_message.h"
#include "engine_worker.h"

#include <QStringList>

#include <condition_variable>
#include <functional>
#include <mutex>

namespace Zal {

class CBatchThread : public CEngineWorker {
  Q_OBJECT

 public:
  explicit CBatchThread(QObject* parent = nullptr);
  // A worker whose job is paused is stopped before its thread is joined.
  ~CBatchThread() override;

  // On the GUI thread, before start: builds the engine instance and keeps the job. Always true.
  bool setBatchInfo(const QString& batchXml, int requestId);
  // Toggles between paused and running; a pause takes effect at the next check between steps.
  void pauseBatch();
  // Toggles the stop request and ends a pause.
  void stopBatch();

  // The job's description as setBatchInfo received it.
  const QString& description() const { return description_; }

  // Called at every pause and stop check of a pass, on the worker thread; a seam for tests that
  // pause or stop at a given step.
  void setCheckHook(std::function<void()> hook) { checkHook_ = std::move(hook); }

  // Forwards the message, and announces the step of the item under way that an engine stage begins.
  void onLogMessage(const QString& message, ELogMessageLevel level, int code, const QString& text) override;

 signals:
  // A BatchProgressMessage and the job's request id.
  void finishBathMsg(const QString& message, int value);
  // Step `step` (EBatchStep) of item `index` of `count` has begun; each step once, in order.
  void stepReached(int index, int count, int step);
  // Item `index` of `count` was not done: what failed, naming the file. Sent before the item's
  // progress message.
  void itemFailed(int index, int count, const QString& reason);

 protected:
  void run() override;
  void resetWorkerState() override;

 private:
  // A group of exposures or a single file, and the name its results are saved under.
  struct SItem {
    QString sources;
    QString baseName;
    // Why its files cannot be handed to the engine; empty when they can.
    QString unopenable;
  };

  void resetJob();
  void runGroupPass();
  void runSinglePass();
  QList<SItem> formGroups(const QList<SBatchFile>& files) const;
  QList<SItem> formSingles(const QList<SBatchFile>& files) const;
  // The item of `files`, in order, saved under `baseName`.
  SItem formItem(const QList<SBatchFile>& files, const QString& baseName) const;
  // The check before an item's import and between its saves: waits while paused; on a stop request
  // it sends the item's last message, resets the job and answers false.
  bool passesPauseAndStop(int index, int count, int done);
  bool stopRequested();
  // Sends the message of item `index` of `count` with the paused flag as it is now.
  void sendProgress(int index, int count, bool stopping, int done);
  // The message at the end of an item that was not skipped.
  void reportItem(int index, int count, int done);
  // Ends a pass at item `index` with its stop message.
  void endPass(int index, int count, int done);
  // Reports why item `index` could not be saved and ends the pass.
  void endPassOnSaveFailure(int index, int count, int done, const QString& reason);
  // The item under way, from its read step on.
  void beginItem(int index, int count);
  // Announces `step` of the item under way unless it or a later one has begun.
  void beginStep(int step);
  void clearImageEntities(bool withOutput);
  // The item's sources imported and carried through the project's chain; false with the engine's
  // reason when that failed.
  bool importAndMerge(const QString& sources, QString* failure);
  bool outputExists(const QString& fileName) const;

  SBatchEngine engine_;
  SBatchJob job_;
  QString description_;
  // Standard primitives, as in the engine worker frame, so that ThreadSanitizer sees hand-overs.
  std::mutex pauseMutex_;
  std::condition_variable pauseCondition_;
  bool paused_ = false;
  bool stopRequested_ = false;
  std::function<void()> checkHook_;
  // The item under way and its latest step; the engine may log from threads of its own.
  std::mutex stepMutex_;
  int itemIndex_ = -1;
  int itemCount_ = 0;
  int itemStep_ = -1;
};

}  // namespace Zal
