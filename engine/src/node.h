#pragma once
// The engine's side of every project object: name, place in the graph, state and the run hook.
#include "job.h"
#include "status.h"

#include <QString>
#include <QVariantList>

#include <atomic>
#include <mutex>
#include <vector>

namespace Zal {
class CBaseObject;
}

namespace Zal::detail {

class Engine;
class ImageEntity;

class Node {
 public:
  Node(Engine& engine, QString name, QString className);
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  const QString& name() const { return name_; }
  const QString& className() const { return className_; }
  Engine& engine() const { return engine_; }
  virtual CBaseObject& object() = 0;

  // Graph wiring, set once by the project loader. A run reaches the object through its inputs;
  // side inputs are read too, but writing them does not bring the object into a run.
  void connect(std::vector<ImageEntity*> inputs, std::vector<ImageEntity*> sideInputs, std::vector<ImageEntity*> outputs);
  const std::vector<ImageEntity*>& inputs() const { return inputs_; }
  const std::vector<ImageEntity*>& outputs() const { return outputs_; }

  // A value from the project file ("Enabled" here; the classes add their own keys).
  virtual Status applySetting(const QString& key, const QString& value);

  // This object's part in a run: reads its inputs, processes them (or, when disabled, hands the
  // first input on) and writes its outputs. Records "run".
  Status run();

  // The CBaseObject operations.
  int executeFrom(bool followGraph);
  void enable(bool enabled);
  bool enabled() const { return enabled_.load(); }
  int lastError(QString* message) const;
  void setLastError(const Status& status);

 protected:
  // The work of the class; the default hands the first input on unchanged.
  virtual Status process(Job& job);
  // Reports a call to the call recorder.
  void record(const char* method, const QVariantList& arguments) const;

 private:
  Engine& engine_;
  const QString name_;
  const QString className_;
  std::vector<ImageEntity*> inputs_;
  std::vector<ImageEntity*> sideInputs_;
  std::vector<ImageEntity*> outputs_;
  std::atomic<bool> enabled_{true};
  mutable std::mutex errorMutex_;
  Status lastError_;
};

}  // namespace Zal::detail
