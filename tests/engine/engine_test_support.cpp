/*
 * Builds engine instances for tests and makes their runs observable. A test instance writes a
 * configuration and a project into its own temporary folder, then loads them with a factory that
 * also knows the probe class; an installed instance goes through the library's entry point
 * instead. Probes record their thread, log, call a hook and paint or fail as their parameters say.
 * A gate uses that hook to hold a run, and the collector gathers log messages under a lock because
 * they may arrive on other threads.
 */
#include "engine_test_support.h"

#include "image_entity.h"

#include "support/test_images.h"

#include <QFile>

#include <gtest/gtest.h>

#include <stdexcept>

namespace zal_testing {

using Zal::detail::Job;
using Zal::detail::Node;
using Zal::detail::ObjectFactory;
using Zal::detail::Status;

cv::Mat uniformImage(int width, int height, int value) { return cv::Mat(height, width, CV_8UC3, cv::Scalar::all(value)); }

ImageSet imageSet(std::vector<cv::Mat> images, QStringList exif) { return ImageSet{std::move(images), std::move(exif)}; }

// A null image and a uniform colour that is not grey also give -1.
int uniformValue(const QImage& image) {
  if (image.isNull()) return -1;
  const QRgb first = image.pixel(0, 0);
  if (qRed(first) != qGreen(first) || qRed(first) != qBlue(first)) return -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != first) return -1;
  return qRed(first);
}

std::thread::id ProbeObject::lastThread() const {
  std::lock_guard lock(mutex_);
  return thread_;
}

Status ProbeObject::process(Job& job) {
  {
    // The lock ends before the hook is called, so a hook can call lastThread() without deadlocking
    // on this mutex.
    std::lock_guard lock(mutex_);
    thread_ = std::this_thread::get_id();
  }
  engine().log().logMessage(QStringLiteral("ran %1").arg(name()), Zal::LML_Information, 7, {});
  if (duringRun) duringRun();
  const ProbeParams p = params();
  // Failure is decided before painting, so a failing run leaves Paint and the outputs as they
  // were.
  if (p.fail) return Status::failure(QStringLiteral("probe failed"), -5);
  if (p.paint < 0) {
    job.passThrough();
    return {};
  }
  // The outputs below use the copy taken earlier: with Paint=3 this run paints 3 and leaves 4 for
  // the next. After 255 comes 0, so counting never reaches the negative values that mean pass
  // through.
  store([](ProbeParams& params) { params.paint = (params.paint + 1) % 256; });
  for (auto& output : job.outputs) {
    output.result = imageSet({uniformImage(64, 48, p.paint)});
    output.written = true;
  }
  return {};
}

// The hook keeps a pointer to this gate, so the gate must outlive the probe's runs. Its promises
// work once: a second run through the same hook would throw at set_value. Releasing before the run
// starts is fine, as the wait then returns at once.
RunGate::RunGate(ProbeObject& probe) {
  probe.duringRun = [this] {
    running_.set_value();
    released_.get_future().wait();
  };
}

InstalledInstance installedInstance(const char* config, const QVariantMap& options) {
  const QString path = QString::fromStdString(tarnwick::testing::programPath(config));
  InstalledInstance base(Zal_CreateBase(path, options, "Zal.dmp"));
  base->getLog()->enableDefaultOutput(false);
  const QString project = base->getConfigValue("Project", "PipelineFile", QVariant()).toString();
  // A failed load is reported but the instance is still returned, because a fatal assertion cannot
  // be used in a function that returns a value.
  EXPECT_EQ(base->getObjectManager()->loadProject(project, 0), 1) << config;
  return base;
}

const ObjectFactory& testFactory() {
  static const ObjectFactory factory = [] {
    ObjectFactory f = ObjectFactory::standard();
    f.add("CProbe", ObjectFactory::maker<ProbeObject>());
    return f;
  }();
  return factory;
}

namespace {

void writeFile(const QString& path, const QString& text) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) throw std::runtime_error("cannot write " + path.toStdString());
  // The text reaches the disk when the QFile closes at the end of this function, before the engine
  // opens it.
  file.write(text.toUtf8());
}

}  // namespace

TestInstance::TestInstance(const QString& project, const QString& configName) {
  writeFile(folder_.filePath(configName), QStringLiteral("[Project]\nPipelineFile=test.pipeline\n"));
  writeFile(folder_.filePath("test.pipeline"), project);
  engine_ = std::make_unique<Engine>(folder_.filePath(configName), testFactory());
  engine_->getLog()->enableDefaultOutput(false);
  // The result is kept rather than checked, so a test can load a faulty project and look at
  // loadResult().
  loadResult_ = engine_->objects().loadProject(engine_->getConfigValue("Project", "PipelineFile", {}).toString(), 0);
}

Node& TestInstance::node(const QString& name) {
  auto* node = dynamic_cast<Node*>(engine_->objects().getObject(name, 0));
  if (!node) throw std::runtime_error("no object " + name.toStdString());
  return *node;
}

// An object of another class throws std::bad_cast here, while a missing one throws the
// runtime_error from node().
Zal::detail::ImageEntity& TestInstance::entity(const QString& name) {
  return dynamic_cast<Zal::detail::ImageEntity&>(node(name));
}

ProbeObject& TestInstance::probe(const QString& name) { return dynamic_cast<ProbeObject&>(node(name)); }

void LogCollector::onLogMessage(const QString& message, Zal::ELogMessageLevel level, int code, const QString&) {
  std::lock_guard lock(mutex_);
  messages_.push_back({message, int(level), code, std::this_thread::get_id()});
}

std::vector<LogCollector::Message> LogCollector::messages() const {
  std::lock_guard lock(mutex_);
  return messages_;
}

QStringList LogCollector::texts() const {
  QStringList texts;
  // messages() takes the lock and returns a copy, so this function must not hold the mutex itself.
  for (const Message& message : messages()) texts << message.text;
  return texts;
}

}  // namespace zal_testing
