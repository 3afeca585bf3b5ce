#include "client_session.h"

#include "support/process_stats.h"
#include "support/test_images.h"
#include "zal/zal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <sched.h>

#include <stdexcept>

namespace tarnwick::bench {

ClientSession::ClientSession() {
  // The client and its workers read their configuration files from the working folder.
  QDir::setCurrent(QFileInfo(QString::fromStdString(tarnwick::testing::programPath("client.cfg"))).path());
  {
    // The engine's trace lines would break up the table.
    const tarnwick::testing::QuietStdout quiet;
    client_ = std::make_unique<Zal::CIPClient>();
    client_->base()->getLog()->enableDefaultOutput(false);
  }
  const auto record = [](std::vector<Answer>& answers) {
    return [&answers](int requestId, const QImage& image) { answers.push_back({requestId, Clock::now(), image.size()}); };
  };
  QObject::connect(client_.get(), &Zal::CIPClient::updatePreview, record(previews_));
  QObject::connect(client_.get(), &Zal::CIPClient::updateSmallPreview, record(smallPreviews_));
  // As the image view does, a working picture is followed by the request for its preview: here
  // the whole picture at its own size, answered with the working picture's request id.
  QObject::connect(client_.get(), &Zal::CIPClient::updateWorkingImg,
                   [this](int requestId, int width, int height, int, int, int state) {
                     workingImages_.push_back({requestId, Clock::now(), QSize(width, height)});
                     if (state >= 0)
                       client_->getPreview(width, height, 0, 0, width, height, 0, requestId, false, 1.0, 1.0);
                   });
}

ClientSession::~ClientSession() = default;

void ClientSession::forget() {
  previews_.clear();
  smallPreviews_.clear();
  workingImages_.clear();
}

void ClientSession::runUntil(const std::function<bool()>& done) {
  QTimer guard;
  guard.setSingleShot(true);
  guard.start(120000);
  while (!done() && guard.isActive()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  if (!done()) throw std::runtime_error("the client did not answer within two minutes");
}

const Answer* ClientSession::first(const std::vector<Answer>& answers, int requestId) {
  for (const Answer& answer : answers)
    if (requestId == kAnyRequest || answer.requestId == requestId) return &answer;
  return nullptr;
}

double secondsSince(Clock::time_point start, const Answer& answer) {
  return std::chrono::duration<double>(answer.at - start).count();
}

int usableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : QThread::idealThreadCount();
}

}  // namespace tarnwick::bench
