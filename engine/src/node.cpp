/*
 * Carries out one object's share of a run. The inputs and the current outputs are gathered into a
 * Job, process() or a plain hand-over fills in the results, and the written ones are then stored
 * in the output entities. executeFrom goes the other way, asking the object manager to plan a run
 * that calls run() on each object in turn.
 */
#include "node.h"

#include "engine.h"
#include "image_entity.h"
#include "recording.h"
#include "setting_values.h"

namespace Zal::detail {

Node::Node(Engine& engine, QString name, QString className)
    : engine_(engine), name_(std::move(name)), className_(std::move(className)) {}

Node::~Node() = default;

void Node::connect(std::vector<ImageEntity*> inputs, std::vector<ImageEntity*> sideInputs, std::vector<ImageEntity*> outputs) {
  inputs_ = std::move(inputs);
  sideInputs_ = std::move(sideInputs);
  outputs_ = std::move(outputs);
}

Status Node::applySetting(const QString& key, const QString& value) {
  if (key != QLatin1String("Enabled")) return Status::failure(QStringLiteral("unknown setting '%1' for %2").arg(key, className_));
  bool on = false;
  if (!parseFlag(value, &on)) return invalidValue(key, value);
  enabled_ = on;
  return {};
}

Status Node::run() {
  record("run", {});
  Job job;
  // Side inputs come after the inputs, so job.inputs.front() is the first regular input whenever
  // there is one.
  for (const auto* list : {&inputs_, &sideInputs_})
    for (ImageEntity* input : *list) {
      std::uint64_t generation = 0;
      // The images and their generation come from one call, so a write in between cannot pair a
      // number with the wrong list.
      job.inputs.push_back(input->images(&generation));
      job.inputGenerations.push_back(generation);
    }
  for (ImageEntity* output : outputs_)
    job.outputs.push_back(OutputPort{output->requestedSize(), output->colorSpace(), output->images(), {}, false});
  Status status;
  if (enabled())
    status = process(job);
  else
    job.passThrough();
  // Results are stored only after success, so a failing object leaves its output entities as they
  // were.
  if (!status.failed())
    for (std::size_t k = 0; k < outputs_.size(); ++k)
      if (job.outputs[k].written) outputs_[k]->replaceImages(job.outputs[k].result);
  setLastError(status);
  return status;
}

int Node::executeFrom(bool followGraph) {
  record("execute", {followGraph});
  // The code returned is that of the whole run, so it may stem from an object further along than
  // this one.
  return engine_.objects().run(*this, followGraph).code;
}

void Node::enable(bool enabled) {
  record("setEnabled", {enabled});
  enabled_ = enabled;
}

int Node::lastError(QString* message) const {
  // Message and code are copied under the lock, so a caller on another thread never gets them from
  // two different results.
  std::lock_guard lock(errorMutex_);
  if (message) *message = lastError_.message;
  return lastError_.code;
}

void Node::setLastError(const Status& status) {
  std::lock_guard lock(errorMutex_);
  lastError_ = status;
}

Status Node::process(Job& job) {
  job.passThrough();
  return {};
}

void Node::record(const char* method, const QVariantList& arguments) const {
  if (recording()) recordCall(engine_.instanceName(), name_, method, arguments);
}

void Job::passThrough() {
  // Unwritten ports are skipped by run(), so without inputs the output entities keep their images.
  if (inputs.empty()) return;
  for (OutputPort& output : outputs) {
    // The copy shares pixels with the input and carries a pending edit along unrendered.
    output.result = inputs.front();
    output.written = true;
  }
}

}  // namespace Zal::detail
