/*
 * Copies each reported call into every live recorder and turns the copies into text lines for
 * tests. Constructing a recorder enters its state in a shared registry, and the destructor takes
 * it out again. recordCall appends to every registered state and then runs the hooks, while calls,
 * lines and clear work on one recorder's own list. Where both locks are needed, the registry's
 * mutex is taken before the state's.
 */
#include "zal/testing/call_recorder.h"

#include "recording.h"

#include <QPolygon>
#include <QVector4D>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace Zal {

struct detail::RecorderState {
  std::mutex mutex;
  QList<SRecordedCall> calls;
  std::function<void(const SRecordedCall&)> hook;  // guarded by the registry's mutex
};

namespace {

// The recorders that exist, guarded by one mutex; the counter spares callers the lock when none does.
std::mutex registryMutex;
// Built on first use, so it is ready even for a recorder constructed during static initialisation.
std::vector<detail::RecorderState*>& registry() {
  static std::vector<detail::RecorderState*> states;
  return states;
}
std::atomic<int> activeRecorders{0};

// Arguments as a reader of a test expects them; points and regions have no text form of their own.
QString describe(const QVariant& argument) {
  switch (argument.userType()) {
    case QMetaType::UnknownType: return QStringLiteral("null");
    case QMetaType::QPolygon: {
      QStringList points;
      for (const QPoint& point : argument.value<QPolygon>()) points << QStringLiteral("(%1,%2)").arg(point.x()).arg(point.y());
      return QStringLiteral("[%1]").arg(points.join(QLatin1Char(' ')));
    }
    case QMetaType::QVector4D: {
      const QVector4D v = argument.value<QVector4D>();
      return QStringLiteral("%1, %2, %3, %4").arg(v.x()).arg(v.y()).arg(v.z()).arg(v.w());
    }
    default: return argument.toString();
  }
}

}  // namespace

QString SRecordedCall::toString() const {
  QStringList texts;
  for (const QVariant& argument : arguments) texts << describe(argument);
  // The three-argument form substitutes in one pass, so a %3 inside an argument's own text stays
  // as it is.
  return QStringLiteral("%1.%2(%3)").arg(object, method, texts.join(QStringLiteral(", ")));
}

CCallRecorder::CCallRecorder() : state_(new detail::RecorderState) {
  std::lock_guard lock(registryMutex);
  registry().push_back(state_);
  ++activeRecorders;
}

CCallRecorder::~CCallRecorder() {
  {
    // recordCall touches states only while it holds this mutex, so once the entry is gone no
    // recordCall can reach the state and it can be deleted.
    std::lock_guard lock(registryMutex);
    auto& states = registry();
    states.erase(std::remove(states.begin(), states.end(), state_), states.end());
    --activeRecorders;
  }
  delete state_;
}

void CCallRecorder::setHook(std::function<void(const SRecordedCall&)> hook) {
  std::lock_guard lock(registryMutex);
  state_->hook = std::move(hook);
}

QList<SRecordedCall> CCallRecorder::calls() const {
  std::lock_guard lock(state_->mutex);
  return state_->calls;
}

QStringList CCallRecorder::lines(const QString& instance) const {
  QStringList result;
  // calls() returns a copy, so the texts are built without holding the lock.
  for (const SRecordedCall& call : calls())
    if (instance.isEmpty() || call.instance == instance) result << call.toString();
  return result;
}

void CCallRecorder::clear() {
  std::lock_guard lock(state_->mutex);
  state_->calls.clear();
}

namespace detail {

// Relaxed order is enough because the count guards no data: recordCall reads the registry under
// its mutex.
bool recording() { return activeRecorders.load(std::memory_order_relaxed) > 0; }

void recordCall(const QString& instance, const QString& object, const char* method, const QVariantList& arguments) {
  const SRecordedCall call{instance, object, QString::fromLatin1(method), arguments};
  std::vector<std::function<void(const SRecordedCall&)>> hooks;
  {
    std::lock_guard lock(registryMutex);
    for (RecorderState* state : registry()) {
      {
        std::lock_guard stateLock(state->mutex);
        state->calls.append(call);
      }
      if (state->hook) hooks.push_back(state->hook);
    }
  }
  // A hook may block or record calls itself.
  for (const auto& hook : hooks) hook(call);
}

}  // namespace detail
}  // namespace Zal
