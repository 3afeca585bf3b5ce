/*
 * Drives the post-processing workers for the tests and sorts out what comes back. The fixture
 * seeds the client's LDR caches, builds each worker on first use and posts commands to it;
 * execute() marks the end of a command's replies with a second command that is always refused.
 * Engine calls land in one recorder, whose lines are split into method calls and runs, while
 * replies are collected separately for each worker.
 */
#include "post_process_test_support.h"

#include "image_entity.h"
#include "support/test_images.h"

#include <QDir>
#include <QFileInfo>

namespace worker_testing {

namespace {

// The unsupported command that closes every executed command.
constexpr int kClosingPid = EPA_R;
// Tests must not use this id for their own commands, because execute() takes a last reply with it
// as the end of its wait.
constexpr int kClosingRequest = 999;

// Keeps either the run lines or the others. A run line loses its six-character ending, so
// "AlgorithmGlobalEnd.run()" becomes "AlgorithmGlobalEnd".
QStringList split(const QStringList& lines, bool runs) {
  QStringList picked;
  for (const QString& line : lines)
    if (line.endsWith(".run()") == runs) picked << (runs ? line.chopped(int(strlen(".run()"))) : line);
  return picked;
}

}  // namespace

PostProcessTest::PostProcessTest()
    : client_(QString::fromStdString(tarnwick::testing::programPath("client.cfg"))) {
  // A small picture keeps every run quick; both workers get the same one.
  const cv::Mat picture(80, 120, CV_8UC3, cv::Scalar(60, 110, 160));
  seed("LDRCacheImageEntity", picture);
  seed("LDRCacheImageEntitySmall", picture);
}

void PostProcessTest::SetUp() {
  ensureApplication();
  // The workers build their instances from the configuration files of the program folder.
  previousFolder_ = QDir::currentPath();
  QDir::setCurrent(QFileInfo(QString::fromStdString(tarnwick::testing::programPath("postprocess.cfg"))).path());
}

// The workers go first, while the client entities and reply collectors they were given still
// exist.
void PostProcessTest::TearDown() {
  full_.reset();
  small_.reset();
  QDir::setCurrent(previousFolder_);
}

Zal::CPostProcessThread& PostProcessTest::worker(bool small) {
  std::unique_ptr<Zal::CPostProcessThread>& held = small ? small_ : full_;
  if (!held) {
    held = std::make_unique<Zal::CPostProcessThread>(small);
    // Listening starts before the thread does, so that no early reply is lost.
    replies(small).listen(held.get());
    const QString suffix = small ? "Small" : "";
    held->setPostProcessInfo(client_.entity("LDRCacheImageEntity" + suffix), client_.entity("ResultImageEntity" + suffix));
    held->start();
  }
  return *held;
}

// The first list that is not empty decides, in the order points, doubles, ints, and the other
// members are then not sent. `quiet` travels with the plain value alone.
void PostProcessTest::post(Zal::CPostProcessThread& worker, const SPipelineCommand& command) {
  const SPipelineParam& p = command.param;
  const QVector<double>& d = p.doubles;
  // Only a complete preview request fits getPreview(). Shorter lists fall through to the general
  // operations below, which is how the tests get them to the worker.
  if (command.pid == EPA_GET_PREVIEW && d.size() == 10 && p.ints.size() == 2)
    worker.getPreview(d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7], d[8], d[9], p.ints[1], command.requestId,
                      command.coalesce);
  else if (!p.points.isEmpty())
    worker.pipeline(command.pid, p.points, command.requestId, command.coalesce);
  else if (!p.doubles.isEmpty())
    worker.pipeline(command.pid, p.doubles, command.requestId, command.coalesce);
  else if (!p.ints.isEmpty())
    worker.pipeline(command.pid, p.ints, command.requestId, command.coalesce);
  else
    worker.pipeline(command.pid, p.value, command.requestId, command.coalesce, p.quiet);
}

QList<FinishedReply> PostProcessTest::execute(bool small, const SPipelineCommand& command) {
  Zal::CPostProcessThread& target = worker(small);
  Replies& received = replies(small);
  const int before = received.finished.size();
  // The worker may still be ending the cycle of the previous closing command; a coalescing command
  // is then parked, and the closing command lines it up in front of itself, so its replies still
  // come first.
  recorder_.clear();
  post(target, command);
  target.pipeline(kClosingPid, 0, kClosingRequest, false);
  // The id alone is not enough: until something new arrives, the last reply is still the closing
  // one of the previous execute(), with the same id. The count also keeps last() away from an
  // empty list.
  EXPECT_TRUE(runUntil([&] {
    return received.finished.size() > before && received.finished.last().requestId == kClosingRequest;
  }));
  QList<FinishedReply> answers = received.finished.mid(before);
  // The list can be empty after a failed wait, since EXPECT_TRUE does not end the function.
  if (!answers.isEmpty()) answers.removeLast();
  return answers;
}

QStringList PostProcessTest::calls() const { return split(recorder_.lines("postprocess.cfg"), false); }

QStringList PostProcessTest::ran() const { return split(recorder_.lines("postprocess.cfg"), true); }

// A noise strength command runs the graph even when nothing has changed, which a repeated value
// command would not do.
void PostProcessTest::render(bool small) {
  execute(small, makeCommand(EPA_NOISE_STRENGTH, 1, false));
}

void PostProcessTest::seed(const QString& entity, const cv::Mat& picture) {
  // Null both for an unknown entity and for one of another type. The assertion leaves only this
  // function, so the caller carries on after the failure.
  auto* target = dynamic_cast<Zal::detail::ImageEntity*>(client_.entity(entity));
  ASSERT_NE(target, nullptr) << entity.toStdString();
  target->replaceImages(Zal::detail::ImageSet{{picture}, {}});
}

void expectAnswer(const QList<FinishedReply>& answers, int code, const QString& message, int requestId) {
  // Ends the check here on a wrong count, so answers[0] is not read from an empty list.
  ASSERT_EQ(answers.size(), 1);
  EXPECT_EQ(answers[0].code, code) << answers[0].message.toStdString();
  EXPECT_EQ(answers[0].message, message);
  EXPECT_EQ(answers[0].requestId, requestId);
}

QList<LogReply> logsOf(const Replies& replies, int requestId) {
  QList<LogReply> logs;
  for (const LogReply& log : replies.logs)
    if (log.requestId == requestId) logs << log;
  return logs;
}

void expectStage(const Replies& replies, int requestId, int stage, const QString& text) {
  int reports = 0;
  for (const LogReply& log : logsOf(replies, requestId)) {
    // A default, null text matches an empty message, since QString compares the two as equal.
    if (log.code != stage || log.message != text) continue;
    ++reports;
    EXPECT_EQ(log.level, Zal::LML_Information);
  }
  EXPECT_EQ(reports, 1) << "stage " << stage;
}

}  // namespace worker_testing
