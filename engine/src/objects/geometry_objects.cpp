// Regions, rotation, and the start and end of the edit graph.
#include "edit/edit_renderer.h"
#include "engine.h"
#include "objects/edit_job.h"
#include "objects/geometry_objects.h"
#include "objects/value_adjustments.h"

namespace Zal::detail {

Status ROIMakerObject::process(Job& job) {
  const RegionParams p = params();
  if (handedOn(job, !p.apply)) return {};
  const cv::Rect2d part(p.region.x(), p.region.y(), p.region.z(), p.region.w());
  const QSize asked = job.outputs.empty() ? QSize() : job.outputs.front().requestedSize;
  const cv::Size shownAt = asked.width() > 0 && asked.height() > 0 ? cv::Size(asked.width(), asked.height()) : cv::Size();
  // A region shown at its own size is a crop; one shown at another size is the view's.
  if (shownAt.empty() || (shownAt.width == int(part.width) && shownAt.height == int(part.height))) logStage(*this, kCroppingStage);
  return extendEdit(job, [&](PendingEdit& edit) { return edit.addRegion(part, shownAt); });
}

Status RotateObject::process(Job& job) {
  // Any angle counts as the nearest quarter turn.
  const int degrees = (params().value % 360 + 360) % 360;
  const int turns = (degrees + 45) / 90 % 4;
  if (handedOn(job, turns == 0)) return {};
  return extendEdit(job, [&](PendingEdit& edit) {
    edit.addTurns(turns);
    return Status{};
  });
}

Status GlobalBeginObject::process(Job& job) {
  logStage(*this, kProcessingStage);
  job.passThrough();
  return {};
}

Status GlobalEndObject::process(Job& job) {
  if (handedOn(job, job.inputs.empty() || !job.inputs.front().edit)) return {};
  ImageSet input = job.inputs.front();
  PendingEdit edit = *input.edit;
  if (params().forSave) edit.dropScaling();
  else if (edit.size == cv::Size(int(std::lround(edit.region.width)), int(std::lround(edit.region.height))))
    logStage(*this, kRetrievingStage);
  input.edit = std::make_shared<const PendingEdit>(std::move(edit));
  writeOutputs(job, renderSet(input, &buffers_));
  return {};
}

}  // namespace Zal::detail
