#pragma once
// Every request the effect window makes of the engine client's effect services passes through
// here, so that a test can take the requests in place of the client and say whether a thumbnail
// worker is busy.
#include <QPoint>
#include <QVector>

#include <functional>

namespace tarnwick::effects {

// The request id of the effect preview worker's answers and of applied effect steps.
constexpr int kEffectRequest = 11;
// The effect preview worker's commands.
constexpr int kShowEffect = 1;  // value: the effect id, shown at full strength
constexpr int kSetBlend = 2;    // value: the blend value, 100 minus the strength in percent

struct SEffectRequest {
  enum Kind { Thumbnail, EffectValue, StartWorker } kind;
  int pid = 0;        // EffectValue: kShowEffect or kSetBlend
  int value = 0;      // Thumbnail: the effect id; EffectValue: the command's value
  int requestId = 0;
  bool coalesce = false;
  QVector<int> values;    // StartWorker: the adjustment values
  QVector<QPoint> curve;  // StartWorker: the tone curve

  bool operator==(const SEffectRequest& other) const = default;
};

// What takes the requests in place of the engine client.
struct SEffectClientStandIn {
  std::function<bool()> iconBusy;
  std::function<void(const SEffectRequest&)> take;
  // The revision of the thumbnails' picture; 0 without it.
  std::function<int()> thumbnailRevision;
};

// Installs a stand-in; one without `take` gives the requests back to the program's client. GUI
// thread only.
void setEffectClientStandIn(SEffectClientStandIn standIn);

// The engine client's services of the same names.
bool isIconBusy();
void renderEffectIcon(int effectId, int reserved, int requestId);
int effectThumbnailRevision();
void setEffectValue(int pid, int value, int requestId, bool coalesce);
// `values` holds Zal::kAlgorithmValueCount adjustment values.
void startEffectThread(const int* values, const QVector<QPoint>& curve);

}  // namespace tarnwick::effects
