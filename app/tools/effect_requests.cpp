#include "effect_requests.h"

#include "algorithm_values.h"
#include "ip_client.h"

namespace tarnwick::effects {
namespace {

SEffectClientStandIn& standIn() {
  static SEffectClientStandIn installed;
  return installed;
}

}  // namespace

void setEffectClientStandIn(SEffectClientStandIn s) { standIn() = std::move(s); }

bool isIconBusy() {
  if (standIn().take) return standIn().iconBusy && standIn().iconBusy();
  return g_pIPClient->isIconBusy();
}

void renderEffectIcon(int effectId, int reserved, int requestId) {
  if (standIn().take)
    standIn().take({SEffectRequest::Thumbnail, 0, effectId, requestId, false, {}, {}});
  else
    g_pIPClient->renderEffectIcon(effectId, reserved, requestId);
}

int effectThumbnailRevision() {
  if (standIn().take) return standIn().thumbnailRevision ? standIn().thumbnailRevision() : 0;
  return g_pIPClient->effectThumbnailRevision();
}

void setEffectValue(int pid, int value, int requestId, bool coalesce) {
  if (standIn().take)
    standIn().take({SEffectRequest::EffectValue, pid, value, requestId, coalesce, {}, {}});
  else
    g_pIPClient->setEffectValue(pid, value, requestId, coalesce);
}

void startEffectThread(const int* values, const QVector<QPoint>& curve) {
  if (standIn().take)
    standIn().take({SEffectRequest::StartWorker, 0, 0, kEffectRequest, false,
                    QVector<int>(values, values + Zal::kAlgorithmValueCount), curve});
  else
    g_pIPClient->startEffectThread(values, curve);
}

}  // namespace tarnwick::effects
