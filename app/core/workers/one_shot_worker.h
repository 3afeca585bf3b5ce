#pragma once
// A worker that runs one engine job when started, emits finished and ends.
#include "engine_worker.h"

namespace Zal {

class COneShotWorker : public CEngineWorker {
  Q_OBJECT

 protected:
  using CEngineWorker::CEngineWorker;

  // Holds the work mutex for the job, then emits finished with its code, text and the request id.
  void run() override;
  // The engine job, on the worker thread with the work mutex held: as a rule executeObject on the
  // worker's job object, plus what the worker reads back before the mutex is released.
  virtual int executeJob(QString* message) = 0;
};

}  // namespace Zal
