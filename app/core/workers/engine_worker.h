#pragma once
// The frame every engine worker shares: a thread with an engine instance of its own, built from
// the worker's pipeline file, whose entities use the engine client's images, and which reports
// back through two signals that the client receives with queued connections.
#include "worker_profile.h"

#include <zal/zal.h>

#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace Zal {

class CDummyShellSystem;

class CEngineWorker : public QThread, public ILogListener {
  Q_OBJECT

 public:
  ~CEngineWorker() override;

  // Called by the engine for every message logged in the worker's instance, on the thread that
  // logs it; re-emits those the worker's forwarding rule lets through.
  void onLogMessage(const QString& message, ELogMessageLevel level, int code, const QString& text) override;

  // The request id that finished and log carry now.
  int requestId() const { return requestId_.load(); }

 signals:
  // The result of a job: the engine's code (negative: failure) and text.
  void finished(int code, const QString& message, int requestId);
  // An engine log message that the forwarding rule lets through.
  void log(const QString& message, int level, int code, int requestId);

 protected:
  CEngineWorker(SWorkerProfile profile, QObject* parent);

  // The steps every set-up starts with, on the GUI thread before start: drops an instance of an
  // earlier set-up, builds a new one from the pipeline file, listens to its log, loads its project
  // and lets the profile's entities use `clientEntities` (same order; missing ones are skipped).
  void setUpEngine(const QList<CImageEntity*>& clientEntities);
  // Ends the sharing and releases the instance (also what an earlier set-up built).
  void releaseEngine();
  // Stops and joins the thread, then releases the instance. The thread may be inside the code of
  // the concrete worker until it is joined, so each concrete worker's destructor calls this first.
  void tearDown();

  // The object of the worker's project with that name and class, or null.
  template <class T>
  T* findObject(const QString& name) const {
    return objectManager_ ? dynamic_cast<T*>(objectManager_->getObject(name, 0)) : nullptr;
  }
  // Executes the named object and what follows it in the graph; its code and text, or -1 and a
  // text naming the object when the project lacks it.
  int executeObject(const QString& name, QString* message);
  // Logs into the worker's own engine log (code 0), when there is an instance.
  void logToEngine(const QString& message, int level);
  // Logs that the project lacks `name` and gives the text that says so.
  QString reportMissing(const QString& name);

  // Drops what a queued worker holds besides the instance (commands, engine objects); called by
  // releaseEngine before the instance goes.
  virtual void resetWorkerState() {}

  void setRequestId(int id) { requestId_ = id; }
  void setImportingThumbnail(bool thumbnail) { importingThumbnail_ = thumbnail; }

  CBase* base() const { return base_; }
  // Held by the worker thread for the whole of an engine job; others that touch the worker's
  // engine objects take it first.
  std::mutex& workMutex() { return workMutex_; }
  std::condition_variable& wakeUp() { return wakeUp_; }
  std::atomic<int>& currentRequestId() { return requestId_; }
  const std::atomic<bool>& stopFlag() const { return stop_; }
  // Raises the stop flag without waiting for the job under way; the caller then wakes the thread
  // in a way that cannot be slept through.
  void raiseStopFlag() { stop_ = true; }

 private:
  const SWorkerProfile profile_;
  CBase* base_ = nullptr;
  CDummyShellSystem* shell_ = nullptr;
  CObjectManager* objectManager_ = nullptr;
  std::atomic<int> requestId_{-1};
  std::atomic<bool> importingThumbnail_{false};
  // Standard rather than Qt primitives: ThreadSanitizer sees their hand-overs, which happen inside
  // the uninstrumented Qt library for QMutex and QWaitCondition.
  std::mutex workMutex_;
  std::condition_variable wakeUp_;
  std::atomic<bool> stop_{false};  // set under the work mutex by tearDown, or by raiseStopFlag
};

}  // namespace Zal
