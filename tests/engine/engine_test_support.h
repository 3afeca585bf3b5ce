#pragma once
// Engine instances on temporary project files, probe objects that show what a run does, and a
// listener that collects log messages.
#include "engine.h"
#include "objects/object_factory.h"
#include "parameter_object.h"

#include "zal/zal.h"

#include <QTemporaryDir>

#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zal_testing {

using Zal::detail::Engine;
using Zal::detail::ImageSet;

// A uniform 8-bit BGR image.
cv::Mat uniformImage(int width, int height, int value);
ImageSet imageSet(std::vector<cv::Mat> images, QStringList exif = {});
// The single value of every pixel of a uniform image, or -1 when the pixels differ.
int uniformValue(const QImage& image);

// A test class ("CProbe"): logs "ran <name>" with code 7 from its run, paints a uniform image of
// an increasing value into each output when Paint >= 0, fails when Fail=true, and calls a hook
// during the run.
struct ProbeParams {
  int paint = -1;
  bool fail = false;
  static constexpr std::array<Zal::detail::Field<ProbeParams>, 2> fields{{
      {"Paint", &ProbeParams::paint},
      {"Fail", &ProbeParams::fail},
  }};
};

class ProbeObject final : public Zal::detail::ParameterObject<Zal::CBaseObject, ProbeParams> {
 public:
  using ParameterObject::ParameterObject;
  std::function<void()> duringRun;
  std::thread::id lastThread() const;

 protected:
  Zal::detail::Status process(Zal::detail::Job& job) override;

 private:
  mutable std::mutex mutex_;
  std::thread::id thread_;
};

// Holds a probe inside its next run until released.
class RunGate {
 public:
  explicit RunGate(ProbeObject& probe);
  void waitUntilRunning() { running_.get_future().wait(); }
  void release() { released_.set_value(); }

 private:
  std::promise<void> running_;
  std::promise<void> released_;
};

// The standard classes plus CProbe.
const Zal::detail::ObjectFactory& testFactory();

// An instance whose configuration and project are written into a temporary folder.
class TestInstance {
 public:
  // `project` is the text of the project file.
  explicit TestInstance(const QString& project, const QString& configName = "test.cfg");
  Engine& engine() { return *engine_; }
  int loadResult() const { return loadResult_; }
  Zal::detail::Node& node(const QString& name);
  Zal::detail::ImageEntity& entity(const QString& name);
  ProbeObject& probe(const QString& name);

 private:
  QTemporaryDir folder_;
  std::unique_ptr<Engine> engine_;
  int loadResult_ = 0;
};

// An instance made through the entry point from an installed configuration file, with its project
// loaded and its log's default output off.
struct ReleaseBase {
  void operator()(Zal::CBase* base) const { Zal_ReleaseBase(base); }
};
using InstalledInstance = std::unique_ptr<Zal::CBase, ReleaseBase>;
InstalledInstance installedInstance(const char* config, const QVariantMap& options = {});

template <class T>
T* findObject(const InstalledInstance& base, const char* name) {
  return dynamic_cast<T*>(base->getObjectManager()->getObject(name, 0));
}

// Collects what reaches a log listener, with the thread each message arrived on.
class LogCollector : public Zal::ILogListener {
 public:
  struct Message {
    QString text;
    int level;
    int code;
    std::thread::id thread;
  };
  void onLogMessage(const QString& message, Zal::ELogMessageLevel level, int code, const QString& text) override;
  std::vector<Message> messages() const;
  QStringList texts() const;

 private:
  mutable std::mutex mutex_;
  std::vector<Message> messages_;
};

}  // namespace zal_testing
