#pragma once
// A worker that stays started and executes the commands the engine client posts, one at a time,
// until it is deleted.
#include "command_queue.h"
#include "engine_worker.h"

namespace Zal {

class CQueuedWorker : public CEngineWorker {
  Q_OBJECT

 public:
  // Posting, on the GUI thread. Each returns true when the command was queued and false when it
  // was parked because the worker was busy and the caller allowed coalescing; without coalescing
  // the command runs after the worker's current one. None waits for a command to finish.
  bool pipeline(int pid, int value, int requestId, bool coalesce, bool quiet = false);
  bool pipeline(int pid, const QVector<int>& ints, int requestId, bool coalesce);
  bool pipeline(int pid, const QVector<QPoint>& points, int requestId, bool coalesce);
  bool pipeline(int pid, const QVector<double>& doubles, int requestId, bool coalesce);
  // Renders the visible region of the view: output size, region (left, top, width, height),
  // source size, scale and zoom, and the view's rotation.
  bool getPreview(double outputWidth, double outputHeight, double left, double top, double width, double height,
                  double sourceWidth, double sourceHeight, double scale, double zoom, int rotation, int requestId,
                  bool coalesce);
  // Enables or disables one pipeline algorithm; never parked.
  bool postEnable(int pid, bool enable, int requestId);
  // Asks the thread to end after the command under way, without waiting for it; what is queued or
  // parked is not executed. GUI thread. The worker's deletion then waits no longer than the end of
  // its thread.
  void requestStop();

 protected:
  CQueuedWorker(SWorkerProfile profile, QObject* parent);

  // The command loop.
  void run() override;
  // Executes one command on the worker thread with the work mutex held; requestId() is the
  // command's request id meanwhile.
  virtual void executeCommand(const SPipelineCommand& command) = 0;
  void resetWorkerState() override;

 private:
  bool post(int pid, SPipelineParam param, int requestId, bool coalesce);
  bool post(const SPipelineCommand& command, const QString& parkedNote);

  CCommandQueue queue_;
};

}  // namespace Zal
