/*
 * Holds one fixed profile per worker kind and decides which engine log messages a worker passes
 * on. The profiles are function statics, built once and handed out by const reference, so callers
 * may keep the reference. The order of each entity list matters, because it pairs with the order
 * in which set-up receives the client's entities.
 */
#include "worker_profile.h"

namespace Zal {

bool forwardsLogMessage(ELogForwarding rule, int code, int requestId, bool importingThumbnail) {
  switch (rule) {
    case ELogForwarding::Coded: return code != 0;
    case ELogForwarding::CodedUnlessThumbnail: return code != 0 && !importingThumbnail;
    // With a non-zero code, request 999 is forwarded and request 1000 is not; code 0 is dropped
    // for both.
    case ELogForwarding::CodedBelowRequest1000: return code != 0 && requestId < 1000;
    case ELogForwarding::Everything: return true;
  }
  // Reached only by a value outside the enumeration, which forwards nothing.
  return false;
}

const SWorkerProfile& workerProfile(EWorkerKind kind) {
  using F = ELogForwarding;
  static const SWorkerProfile import{"import.cfg", {"InputImageEntity", "OutputImageEntity"}, F::CodedUnlessThumbnail, false};
  static const SWorkerProfile toneMapping{
      "tmo.cfg", {"MergeResultImageEntity", "SourceImageEntity", "OutputImageEntity"}, F::Coded, true};
  static const SWorkerProfile imageEnhancement{"ie.cfg", {"InputImageEntity", "OutputImageEntity"}, F::Coded, false};
  static const SWorkerProfile effectIcon{
      "effect.cfg", {"SourceImageEntity#0", "ResultImageEntity#0"}, F::CodedBelowRequest1000, false};
  static const SWorkerProfile save{"save.cfg", {"SourceImageEntity", "MergeResultImageEntity"}, F::Everything, false};
  static const SWorkerProfile postProcess{
      "postprocess.cfg", {"LDRCacheImageEntity", "OutputImageEntity"}, F::Coded, true};
  static const SWorkerProfile effectPreview{
      "importeffect.cfg", {"SourceImageEntity#0", "OutputImageEntity#0", "ThumbnailSourceImageEntity#0"}, F::Coded,
      true};
  // The batch instance keeps its pictures to itself.
  static const SWorkerProfile batch{"batch.cfg", {}, F::Everything, false};
  switch (kind) {
    case EWorkerKind::Import: return import;
    case EWorkerKind::ToneMapping: return toneMapping;
    case EWorkerKind::ImageEnhancement: return imageEnhancement;
    case EWorkerKind::EffectIcon: return effectIcon;
    case EWorkerKind::Save: return save;
    case EWorkerKind::PostProcess: return postProcess;
    case EWorkerKind::EffectPreview: return effectPreview;
    case EWorkerKind::Batch: return batch;
  }
  // The switch covers each enumerator; a value outside them gets the import profile, as the
  // function must return a reference.
  return import;
}

}  // namespace Zal
