#pragma once
// The post-processing workers on the installed engine files, fed by a client instance whose LDR
// cache holds a picture, with the calls that reach their engine objects recorded.
#include "post_process_thread.h"
#include "worker_test_support.h"

#include "zal/testing/call_recorder.h"

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include <memory>
#include <ostream>

// Readable failures for the texts and call lists the tests compare.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& lines, std::ostream* out) {
  *out << "{\n";
  for (const QString& line : lines) *out << "  " << line.toStdString() << "\n";
  *out << "}";
}
QT_END_NAMESPACE

namespace worker_testing {

class PostProcessTest : public ::testing::Test {
 protected:
  // The engine client's instance, with a small picture in both LDR caches.
  PostProcessTest();
  void SetUp() override;
  void TearDown() override;

  // A started worker rendering from the client's LDR cache into its result entity; its replies
  // arrive in replies(small).
  Zal::CPostProcessThread& worker(bool small);
  Replies& replies(bool small) { return small ? smallReplies_ : fullReplies_; }

  // Posts `command` with the posting operation that fits its parameters.
  static void post(Zal::CPostProcessThread& worker, const SPipelineCommand& command);
  // Posts `command`, then an unsupported one, and waits until the latter has been answered: every
  // reply of `command` has arrived by then. Gives the replies of `command` alone.
  QList<FinishedReply> execute(bool small, const SPipelineCommand& command);
  // The calls recorded since the last clear, without the objects that processed in runs.
  QStringList calls() const;
  // The objects that processed in runs since the last clear, in run order.
  QStringList ran() const;
  // Renders the whole graph once, so that every entity holds a picture.
  void render(bool small);

  // Puts `picture` into an entity of the client's instance, as a run would.
  void seed(const QString& entity, const cv::Mat& picture);
  ClientInstance& client() { return client_; }

  Zal::CCallRecorder recorder_;

 private:
  QString previousFolder_;
  ClientInstance client_;
  Replies fullReplies_, smallReplies_;
  std::unique_ptr<Zal::CPostProcessThread> full_, small_;
};

// One finished with these values.
void expectAnswer(const QList<FinishedReply>& answers, int code, const QString& message, int requestId);
// The log messages of one request.
QList<LogReply> logsOf(const Replies& replies, int requestId);
// One report of `stage` with `text` for the request; the engine's own stage messages of a run,
// which carry the stage's display text, may come besides.
void expectStage(const Replies& replies, int requestId, int stage, const QString& text = QString());

}  // namespace worker_testing
