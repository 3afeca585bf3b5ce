#pragma once
// The program's engine workers on the projects of the program folder, or on projects that a test
// writes, with the engine client's entities from an instance of the client's own project.
#include "worker_test_support.h"

#include "zal/testing/call_recorder.h"

#include <gtest/gtest.h>

#include <QDir>

namespace worker_testing {

// Makes a folder the working folder while it exists: workers name their configuration files
// relative to it.
class WorkingFolder {
 public:
  explicit WorkingFolder(const QString& path);
  ~WorkingFolder();
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

 private:
  const QString previous_;
};

QString programFolder();
// The three exposures of a bracket set of the test data, darkest first, joined by ';'.
QString bracketPaths(const QString& set = "Flowers");
// A calls table row: "object.method(arguments)" for each method, as the call recorder writes it.
QStringList calls(const QString& object, const QStringList& methods);
// The same calls between setEnabled(false) and setEnabled(true), as one change of the object.
QStringList change(const QString& object, const QStringList& methods);

class EngineWorkerFixture : public ::testing::Test {
 protected:
  void SetUp() override { ensureApplication(); }

  // Starts the worker and waits for its finished, which `replies` (listening already) collects.
  FinishedReply startAndWait(Zal::CEngineWorker& worker, Replies& replies);
  // The same, with `replies` listening from the start on.
  FinishedReply runToFinished(Zal::CEngineWorker& worker, Replies& replies) {
    replies.listen(&worker);
    return startAndWait(worker, replies);
  }
  FinishedReply runToFinished(Zal::CEngineWorker& worker) { return runToFinished(worker, replies_); }
  // A main import of `paths` into the client's sources and merge result; its answer.
  FinishedReply importSources(const QString& paths);

  Zal::CImageEntity* entity(const QString& name) const { return client_.entity(name); }

  WorkingFolder folder_{programFolder()};
  ClientInstance client_{"client.cfg"};
  Replies replies_;
};

}  // namespace worker_testing
