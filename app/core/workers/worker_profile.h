#pragma once
// What distinguishes the program's engine workers in their common frame: the pipeline file their
// engine instance is built from, the engine client's entities they share, and which engine log
// messages they forward to the client.
#include <QString>
#include <QStringList>

namespace Zal {

// Which engine log messages a worker re-emits as its log signal.
enum class ELogForwarding {
  Coded,                  // messages with a non-zero code
  CodedUnlessThumbnail,   // as Coded, none while a thumbnail is imported
  CodedBelowRequest1000,  // as Coded, none for request ids of 1000 and above
  Everything,             // every message, also those with code 0
};

bool forwardsLogMessage(ELogForwarding rule, int code, int requestId, bool importingThumbnail);

struct SWorkerProfile {
  QString pipelineFile;  // configuration file of the worker's engine instance
  // Entities of the worker's instance that use the client's images, in the order the worker's
  // set-up receives the client's entities.
  QStringList sharedEntities;
  ELogForwarding logForwarding = ELogForwarding::Coded;
  // Whether releasing the instance also clears the worker's own images of those entities.
  bool clearsSharedEntities = false;
};

enum class EWorkerKind { Import, ToneMapping, ImageEnhancement, EffectIcon, Save, PostProcess, EffectPreview, Batch };

const SWorkerProfile& workerProfile(EWorkerKind kind);

}  // namespace Zal
