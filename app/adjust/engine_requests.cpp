/*
 * Forwards the adjustment requests to g_pIPClient, first showing each one to the installed watcher
 * as an SEngineRequest. Every function reports through seen() before it calls the client, so the
 * watcher's sequence matches the order of the calls. Fields that a request does not use are filled
 * with fixed values, which keeps records comparable with operator==.
 */
#include "engine_requests.h"

#include "algorithm_values.h"
#include "ip_client.h"
#include "panel_constants.h"

namespace tarnwick::adjust {
namespace {

RequestWatcher& watcher() {
  // Created on first use, so a watcher can be set during static initialisation as well.
  static RequestWatcher w;
  return w;
}

void seen(const SEngineRequest& request) {
  // Calling an empty std::function would throw.
  if (watcher()) watcher()(request);
}

}  // namespace

bool SEngineRequest::operator==(const SEngineRequest& o) const {
  return kind == o.kind && pid == o.pid && value == o.value && requestId == o.requestId && coalesce == o.coalesce &&
         quiet == o.quiet && points == o.points &&
         values == o.values;
}

void setRequestWatcher(RequestWatcher w) { watcher() = std::move(w); }

void setAlgorithmValue(int pid, int value, int requestId, bool coalesce, bool quiet) {
  seen({SEngineRequest::Value, pid, value, requestId, coalesce, quiet, {}});
  g_pIPClient->setAlgorithmValue(pid, value, requestId, coalesce, quiet);
}

void enableAlgorithm(int pid, bool enable) {
  // The flag travels in the value field as 1 or 0.
  seen({SEngineRequest::Enable, pid, enable ? 1 : 0, 0, false, false, {}});
  g_pIPClient->enableAlgorithm(pid, enable);
}

void runAlgorithm(int pid, int requestId) {
  seen({SEngineRequest::Run, pid, 0, requestId, false, false, {}});
  g_pIPClient->runAlgorithm(pid, requestId);
}

void setAlgorithmValues(int pid, const QVector<int>& values, int requestId, bool coalesce) {
  seen({SEngineRequest::Values, pid, 0, requestId, coalesce, false, {}, values});
  g_pIPClient->setAlgorithmValues(pid, values, requestId, coalesce);
}

void setAlgorithmPoints(int pid, const QVector<QPoint>& points, int requestId, bool coalesce) {
  seen({SEngineRequest::Points, pid, 0, requestId, coalesce, false, points});
  g_pIPClient->setAlgorithmPoints(pid, points, requestId, coalesce);
}

// values must point to at least Zal::kAlgorithmValueCount ints; the record copies that many before
// the client is called.
void applyParameterSet(const int* values, const QVector<QPoint>& curve) {
  // The client answers a parameter set as a released change.
  seen({SEngineRequest::ParameterSet, 0, 0, kReleasedRequest, false, false, curve,
        QVector<int>(values, values + Zal::kAlgorithmValueCount)});
  g_pIPClient->applyParameterSet(values, curve);
}

}  // namespace tarnwick::adjust
