#pragma once
// Renders one thumbnail of the effect grid: the small working picture with one photo effect.
#include "object_changes.h"
#include "one_shot_worker.h"

namespace Zal {

class CEffectIcon final : public CObjectChanges<COneShotWorker> {
 public:
  explicit CEffectIcon(QObject* parent = nullptr);
  ~CEffectIcon() override;

  // GUI thread, before start: `input` the client's small tone-mapped picture, `output` its icon
  // entity. Thumbnail requests (ids of 1000 and above) forward no progress messages. `reserved`
  // is not used.
  bool setEffectIconInfo(CImageEntity* input, CImageEntity* output, int effectIndex, int reserved, int requestId);

 protected:
  int executeJob(QString* message) override;
};

}  // namespace Zal
