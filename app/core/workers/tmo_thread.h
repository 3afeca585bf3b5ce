#pragma once
// Turns the imported exposures into the tone-mapped working picture: merges them into an HDR image
// (aligned and without ghosts when asked) and tone-maps it into the engine client's LDR cache.
#include "object_changes.h"
#include "one_shot_worker.h"
#include "tone_mapping_values.h"

namespace Zal {

class CTMOThread final : public CObjectChanges<COneShotWorker> {
 public:
  explicit CTMOThread(QObject* parent = nullptr);
  ~CTMOThread() override;

  // GUI thread, before start. `merged` is the client's merge result (or its small twin), `output`
  // its LDR cache; `sourceFileName` the source paths joined by ';'.
  bool setTMOInfo(CImageEntity* source, CImageEntity* merged, CImageEntity* output, const ToneMappingValues& values,
                  QString sourceFileName, bool alignment, bool antiGhost, int requestId);

 protected:
  int executeJob(QString* message) override;
};

}  // namespace Zal
