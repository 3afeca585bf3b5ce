/*
 * Packs each kind of request into a command and hands it to one queue, whose loop passes it to
 * executeCommand on the worker thread. The public methods differ in how they fill the parameters;
 * they all end at the same post, which logs a command the queue did not accept at once and returns
 * false. The queue works with the mutex, wake-up, request id and stop flag of the base class.
 */
#include "queued_worker.h"

namespace Zal {

namespace {

// The parameters of a list command: the list, value -1.
template <class T>
SPipelineParam listParam(QVector<T> SPipelineParam::*list, const QVector<T>& values) {
  SPipelineParam param;
  // The member pointer selects which list is filled; the other lists stay as a new SPipelineParam
  // has them.
  param.*list = values;
  return param;
}

}  // namespace

CQueuedWorker::CQueuedWorker(SWorkerProfile profile, QObject* parent)
    : CEngineWorker(std::move(profile), parent), queue_(workMutex(), wakeUp(), currentRequestId(), stopFlag()) {}

bool CQueuedWorker::pipeline(int pid, int value, int requestId, bool coalesce, bool quiet) {
  SPipelineParam param;
  param.value = value;
  param.quiet = quiet;
  return post(pid, param, requestId, coalesce);
}

bool CQueuedWorker::pipeline(int pid, const QVector<int>& ints, int requestId, bool coalesce) {
  return post(pid, listParam(&SPipelineParam::ints, ints), requestId, coalesce);
}

bool CQueuedWorker::pipeline(int pid, const QVector<QPoint>& points, int requestId, bool coalesce) {
  return post(pid, listParam(&SPipelineParam::points, points), requestId, coalesce);
}

bool CQueuedWorker::pipeline(int pid, const QVector<double>& doubles, int requestId, bool coalesce) {
  return post(pid, listParam(&SPipelineParam::doubles, doubles), requestId, coalesce);
}

bool CQueuedWorker::getPreview(double outputWidth, double outputHeight, double left, double top, double width,
                               double height, double sourceWidth, double sourceHeight, double scale, double zoom,
                               int rotation, int requestId, bool coalesce) {
  SPipelineCommand command;
  command.pid = EPA_GET_PREVIEW;
  // The post-processing worker reads the rotation from index 1, so the pid in front of it has to
  // stay.
  command.param.ints = {EPA_GET_PREVIEW, rotation};
  command.param.doubles = {outputWidth, outputHeight, left, top, width, height, sourceWidth, sourceHeight, scale, zoom};
  command.requestId = requestId;
  command.coalesce = coalesce;
  return post(command, QStringLiteral("thread is working, ignore GetPreview command: %1").arg(requestId));
}

bool CQueuedWorker::postEnable(int pid, bool enable, int requestId) {
  SPipelineParam param;
  // The command is EPA_ENABLE itself, which leaves value to name the algorithm to switch and quiet
  // to carry the new state.
  param.value = pid;
  param.quiet = enable;
  return post(EPA_ENABLE, param, requestId, false);
}

void CQueuedWorker::requestStop() {
  // Raised before the wake-up, so that a loop woken from its wait already finds the flag set.
  raiseStopFlag();
  queue_.wake();
}

bool CQueuedWorker::post(int pid, SPipelineParam param, int requestId, bool coalesce) {
  return post(SPipelineCommand{pid, std::move(param), requestId, coalesce},
              QStringLiteral("thread is working, ignore Pipeline command: %1").arg(pid));
}

bool CQueuedWorker::post(const SPipelineCommand& command, const QString& parkedNote) {
  if (queue_.post(command)) return true;
  logToEngine(parkedNote, LML_Information);
  return false;
}

void CQueuedWorker::run() {
  queue_.run([this](const SPipelineCommand& command) { executeCommand(command); });
}

void CQueuedWorker::resetWorkerState() { queue_.reset(); }

}  // namespace Zal
