#pragma once
// The engine client on the installed engine files with its real workers, and a recorder of every
// signal it emits, in emission order, on the test's thread.
#include "ip_client.h"

#include "engine_workers_fixture.h"

#include <QImage>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <type_traits>

namespace client_testing {

// One emitted signal: its name and its arguments.
struct SEmitted {
  QString name;
  QList<QVariant> args;
  // The request id it carries; the batch progress carries none and matches no id.
  int requestId() const { return name == "updateBatchMsg" ? INT_MIN : args.value(0).toInt(); }
};

class ClientSignals : public QObject {
 public:
  explicit ClientSignals(Zal::CIPClient& client);

  // The signals with that name (and that request id, when given), in emission order.
  QList<SEmitted> of(const QString& name) const;
  QList<SEmitted> of(const QString& name, int requestId) const;
  // The names of the signals that carried the request id, in emission order.
  QStringList namesOf(int requestId) const;
  // The names of every signal, in emission order.
  QStringList names() const;
  // Runs the event loop until `count` signals of that name and id have arrived; false when they
  // have not within kWaitLimitMs.
  bool waitFor(const QString& name, int requestId, int count = 1);
  // Long enough for a merge of full-size photographs in a sanitizer build on a busy machine; only
  // a request that never gets its answer waits that long.
  static constexpr int kWaitLimitMs = 120000;
  // The arguments of the last signal of that name and id, after waiting for it; empty when none came.
  QList<QVariant> last(const QString& name, int requestId);
  // The picture carried by the last signal of that name and id (argument 1), after waiting for it.
  QImage picture(const QString& name, int requestId);
  void clear() { emitted_.clear(); }

 private:
  template <class... Args>
  void record(const char* name, void (Zal::CIPClient::*signal)(Args...)) {
    connect(&client_, signal, this, [this, name](Args... args) {
      emitted_.append({QString::fromLatin1(name), {QVariant::fromValue(std::decay_t<Args>(args))...}});
    });
  }

  Zal::CIPClient& client_;
  QList<SEmitted> emitted_;
};

// The client's tests on the program folder's engine files: a client, its signals, and the ways to
// give it a document.
class ClientWorkersTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // Imports `paths` (';'-joined) under request id 2 and waits for the working picture and both
  // previews. The test sets are registered and still: alignment and anti-ghost only cost time.
  void openDocument(const QString& paths, bool alignAndAntiGhost = false);
  // Replaces the client with a fresh one, as a new start of the program would. Its working
  // pictures are answered with a request for their previews, as the main window answers them.
  void restartClient();
  // The request id the document flow uses.
  static constexpr int kImportRequest = 2;

  // The client and its workers build their instances from the program folder's files.
  worker_testing::WorkingFolder folder_{worker_testing::programFolder()};
  std::unique_ptr<Zal::CIPClient> client_;
  std::unique_ptr<ClientSignals> signals_;
};

// The three exposures of a bracket set enlarged to `width` (keeping the aspect), written as JPEGs
// into `folder`, darkest first and joined by ';'.
QString enlargedBracket(const QTemporaryDir& folder, const QString& set, int width);
// The middle photograph of a bracket set as linear radiance in a Radiance HDR file in `folder`; its path.
QString radianceFile(const QTemporaryDir& folder, const QString& set);
// One photograph of a bracket set written into `folder` as a 16-bit TIFF; its path.
QString sixteenBitTiff(const QTemporaryDir& folder, const QString& set);

// Mean over all channels and pixels; a null picture gives -1.
double meanLevel(const QImage& picture);
// The standard deviation over all channels and pixels.
double levelSpread(const QImage& picture);
// The mean absolute difference of two pictures of the same size, over all channels.
double meanAbsoluteDifference(const QImage& a, const QImage& b);
// Adjustment values as the adjustment panel hands them over for an untouched merged picture: the
// Balancer at the client's default strengths, every edit neutral, no effect.
Zal::AlgorithmValues panelValues();

}  // namespace client_testing
