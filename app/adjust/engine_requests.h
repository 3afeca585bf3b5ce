#pragma once
// Every request the adjustment panel and the effect dialog's replays make of the engine client
// passes through here on its way to the program's client, so a watcher (a test) can see the exact
// sequence they send.
#include <QPoint>
#include <QVector>

#include <functional>

namespace tarnwick::adjust {

struct SEngineRequest {
  enum Kind { Value, Enable, Run, Points, Values, ParameterSet } kind;
  int pid;
  int value;      // Value: the value; Enable: 1 or 0
  int requestId;  // Value, Run, Points and ParameterSet
  bool coalesce;  // Value and Points
  bool quiet;     // Value
  QVector<QPoint> points;  // Points and ParameterSet
  QVector<int> values;     // Values; ParameterSet: the whole adjustment values array

  bool operator==(const SEngineRequest& other) const;
};

// Sees each request before the client gets it; an empty watcher watches nothing. GUI thread only.
using RequestWatcher = std::function<void(const SEngineRequest&)>;
void setRequestWatcher(RequestWatcher watcher);

// The client's requests of the same names.
void setAlgorithmValue(int pid, int value, int requestId, bool coalesce, bool quiet);
void enableAlgorithm(int pid, bool enable);
void runAlgorithm(int pid, int requestId);
void setAlgorithmValues(int pid, const QVector<int>& values, int requestId, bool coalesce);
void setAlgorithmPoints(int pid, const QVector<QPoint>& points, int requestId, bool coalesce);
// The whole adjustment values array (Zal::kAlgorithmValueCount entries) and the tone curve at once.
void applyParameterSet(const int* values, const QVector<QPoint>& curve);

}  // namespace tarnwick::adjust
