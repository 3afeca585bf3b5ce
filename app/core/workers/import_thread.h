#pragma once
// Reads source pictures into the engine client's entities: the photographs of a document (main
// import) or a reduced picture of one file (icon import).
#include "object_changes.h"
#include "one_shot_worker.h"

#include <atomic>

namespace Zal {

class CImportThread final : public CObjectChanges<COneShotWorker> {
 public:
  explicit CImportThread(QObject* parent = nullptr);
  ~CImportThread() override;

  // GUI thread, before start. `paths` are joined by ';'. A main import shares `input` (the
  // client's sources) and `output` (its merge result) and reads for a view of width x height; an
  // icon import shares only `output` and reduces to width x height. `reserved` is not used.
  bool setImportInfo(const QString& paths, CImageEntity* input, CImageEntity* output, bool iconMode, bool alignment,
                     int colorSpace, int intent, int skip, int width, int height, int requestId, int reserved);
  // GUI thread, while a main import runs: makes it return early.
  void cancel();

  // The source size found by the last main import; read once its finished has arrived.
  int sourceWidth() const { return sourceWidth_.load(); }
  int sourceHeight() const { return sourceHeight_.load(); }

 protected:
  // Answers a success with the source size as "width,height".
  int executeJob(QString* message) override;

 private:
  QString importerName() const;

  bool iconMode_ = false;
  std::atomic<int> sourceWidth_{0};
  std::atomic<int> sourceHeight_{0};
};

}  // namespace Zal
