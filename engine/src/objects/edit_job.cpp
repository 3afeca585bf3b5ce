/*
 * Gives the edit nodes their common path through a job. handedOn deals with the runs that have
 * nothing to do, extendEdit grows the pending edit without touching pixels, and writablePictures
 * renders that edit for filters that must write. Whatever the path, a changed result reaches the
 * outputs through writeOutputs.
 */
#include "objects/edit_job.h"

#include "edit/edit_renderer.h"
#include "engine.h"
#include "node.h"

namespace Zal::detail {

namespace {

QString stageText(Stage stage) {
  switch (stage) {
    case Stage::NoiseReduction: return QStringLiteral("Noise reducing...");
    case Stage::Enhancement: return QStringLiteral("Enhancing the image...");
    case Stage::Processing: return QStringLiteral("Processing...");
    case Stage::Retrieving: return QStringLiteral("Retrieving image...");
    case Stage::Cropping: return QStringLiteral("Cropping...");
  }
  // Reached only by a value that is none of the enumerators, since each has its case above.
  return {};
}

}  // namespace

// The enumerator's number goes to the log as the message code, so renumbering Stage changes what
// the log receives.
void logStage(Node& node, Stage stage) { node.engine().log().logMessage(stageText(stage), LML_Information, int(stage), {}); }

Status extendEdit(Job& job, const std::function<Status(PendingEdit&)>& change) {
  // Guards the two front() calls below, which need an input with at least one image.
  if (handedOn(job, false)) return {};
  const ImageSet& input = job.inputs.front();
  // The input's edit is shared and const, so the change works on a copy; if it fails, the outputs
  // stay unwritten.
  PendingEdit edit = input.edit ? *input.edit : PendingEdit::over(input.images.front().size());
  if (Status status = change(edit); status.failed()) return status;
  ImageSet output = input;
  output.edit = std::make_shared<const PendingEdit>(std::move(edit));
  writeOutputs(job, output);
  return {};
}

Status addMapStep(Job& job, MapStep step, bool positional) {
  if (handedOn(job, !step)) return {};
  return extendEdit(job, [&](PendingEdit& edit) {
    edit.addStep(std::move(step), positional);
    return Status{};
  });
}

bool handedOn(Job& job, bool neutral) {
  if (!neutral && !job.inputs.empty() && !job.inputs.front().images.empty()) return false;
  job.passThrough();
  return true;
}

void writeOutputs(Job& job, const ImageSet& set) {
  for (OutputPort& output : job.outputs) {
    output.result = set;
    output.written = true;
  }
}

ImageSet renderedInput(const Job& job, std::size_t index, BufferPool* pool) {
  return index < job.inputs.size() ? renderSet(job.inputs[index], pool) : ImageSet{};
}

ImageSet writablePictures(const Job& job, BufferPool& pool) {
  if (job.inputs.empty()) return {};
  const ImageSet& input = job.inputs.front();
  ImageSet pictures = renderSet(input, &pool);
  for (std::size_t k = 0; k < pictures.images.size(); ++k) {
    cv::Mat picture = renderable(pictures.images[k]);
    // Scales 16-bit values to 8 bits: 65535 / 257 = 255. The new depth also forces a new buffer.
    if (picture.depth() != CV_8U) picture.convertTo(picture, CV_8U, 1.0 / 257.0);
    // Equal data pointers mean that neither rendering nor conversion made a new buffer. The index
    // relies on renderSet returning no more images than the input has.
    if (picture.data == input.images[k].data) {
      // Still the input's own pixels, which belong to an entity.
      cv::Mat copy = pool.take(picture.size(), CV_8UC3);
      picture.copyTo(copy);
      picture = copy;
    }
    pictures.images[k] = picture;
  }
  return pictures;
}

cv::Size baseSize(const ImageSet& set) { return set.images.empty() ? cv::Size() : set.images.front().size(); }

}  // namespace Zal::detail
