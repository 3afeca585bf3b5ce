/*
 * Builds the paths and expected call rows that the worker tests compare against, and runs a worker
 * from start to its answer.
 */
#include "engine_workers_fixture.h"

#include "import_thread.h"
#include "support/test_images.h"

#include <climits>

namespace worker_testing {

// The initializer saves the old folder before the body changes it; the setting holds for the whole
// process.
WorkingFolder::WorkingFolder(const QString& path) : previous_(QDir::currentPath()) { QDir::setCurrent(path); }

WorkingFolder::~WorkingFolder() { QDir::setCurrent(previous_); }

QString programFolder() { return QString::fromStdString(tarnwick::testing::programPath("")); }

QString bracketPaths(const QString& set) {
  // One set spells its file names in lower case.
  const QString base = set == "Rovinia" ? "rovinia" : set;
  QStringList paths;
  // For Rovinia and k = 2 this gives brackets/Rovinia/rovinia2.jpg.
  for (int k = 1; k <= 3; ++k)
    paths << QString::fromStdString(
        tarnwick::testing::testdataPath(QStringLiteral("brackets/%1/%2%3.jpg").arg(set, base).arg(k).toStdString()));
  return paths.join(';');
}

QStringList calls(const QString& object, const QStringList& methods) {
  QStringList lines;
  for (const QString& method : methods) lines << object + "." + method;
  return lines;
}

QStringList change(const QString& object, const QStringList& methods) {
  return calls(object, QStringList{"setEnabled(false)"} + methods + QStringList{"setEnabled(true)"});
}

FinishedReply EngineWorkerFixture::startAndWait(Zal::CEngineWorker& worker, Replies& replies) {
  // Counted before the start, since a Replies used for several runs still holds the earlier
  // answers.
  const int before = replies.finished.size();
  worker.start();
  if (!replies.waitForFinished(before + 1)) {
    ADD_FAILURE() << "no finished in time";
    // INT_MIN as code and request id keeps a timeout from passing for a real answer.
    return {INT_MIN, {}, INT_MIN};
  }
  return replies.finished.last();
}

FinishedReply EngineWorkerFixture::importSources(const QString& paths) {
  Zal::CImportThread importer;
  // Alignment is off here and the request id is 2. The images stay in the client's entities after
  // the importer is gone.
  importer.setImportInfo(paths, entity("SourceImageEntity"), entity("MergeResultImageEntity"), false, false, 0, 0, 1,
                         1280, 800, 2, 0);
  Replies replies;
  return runToFinished(importer, replies);
}

}  // namespace worker_testing
