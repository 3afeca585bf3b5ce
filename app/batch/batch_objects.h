#pragma once
// The engine objects of the batch worker's instance, indexed by EPipelineId, and its log.
#include <zal/zal.h>

#include <array>

namespace Zal {

inline constexpr int kBatchObjectCount = 42;
using BatchObjects = std::array<CBaseObject*, kBatchObjectCount>;

// Entries beyond the adjustment ids: the finished picture and the importer.
inline constexpr int kOutputEntityEntry = 37;
inline constexpr int kImporterEntry = 38;

// The objects a batch job sets and uses, looked up by name; every other entry null, as are all
// without a manager.
BatchObjects lookUpBatchObjects(const CObjectManager* manager);

// The worker's instance as the job's reading and saving use it; the pointers may be null.
struct SBatchEngine {
  CObjectManager* manager = nullptr;
  CLog* log = nullptr;
  BatchObjects objects{};

  // Writes into the instance's log with code 0 and an empty second text, when there is one.
  void logMessage(const QString& message, int level) const;
};

}  // namespace Zal
