#pragma once
// Runs the engine's automatic image enhancement once on the engine client's source pictures.
#include "object_changes.h"
#include "one_shot_worker.h"

namespace Zal {

class CIEThread final : public CObjectChanges<COneShotWorker> {
 public:
  explicit CIEThread(QObject* parent = nullptr);
  ~CIEThread() override;

  // GUI thread, before start: `input` the client's sources, `output` its enhancement result,
  // `strength` 0 to 100, passed on unchanged.
  bool setIEInfo(CImageEntity* input, CImageEntity* output, int strength, int requestId);

 protected:
  int executeJob(QString* message) override;
};

}  // namespace Zal
