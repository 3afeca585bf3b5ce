#include "share_transfer.h"

#include <QMetaObject>
#include <cstdio>

#include "share_api_client.h"

namespace tarnwick::share {
namespace {

// The transfer whose job runs on this thread, for the progress callback, which libcurl hands
// only the text "upload".
thread_local ShareTransfer* t_transfer = nullptr;

}  // namespace

ShareTransfer::ShareTransfer(QObject* parent) : QObject(parent) {}

ShareTransfer::~ShareTransfer() {
  m_cancelled = true;
  if (m_thread.joinable()) m_thread.join();
}

bool ShareTransfer::start(Job job) {
  if (m_running) return false;
  if (m_thread.joinable()) m_thread.join();
  m_running = true;
  m_cancelled = false;
  m_lastPercent = -1;
  m_thread = std::thread([this, job = std::move(job)] {
    t_transfer = this;
    setPostCancelFlag(&m_cancelled);
    std::string reply;
    const int transferred = job(reply, &ShareTransfer::reportProgress);
    setPostCancelFlag(nullptr);
    QMetaObject::invokeMethod(
        this, [this, transferred, bytes = QByteArray::fromStdString(reply)] { end(transferred, bytes); },
        Qt::QueuedConnection);
  });
  return true;
}

int ShareTransfer::reportProgress(void*, curl_off_t, curl_off_t, curl_off_t upTotal, curl_off_t upNow) {
  // The upload's trace on standard output: the bytes sent so far.
  std::printf("upload:%f\n", double(upNow));
  ShareTransfer* transfer = t_transfer;
  if (!transfer || upTotal <= 0) return 0;
  // One report per whole percent is enough for the window.
  const int percent = int(upNow * 100 / upTotal);
  if (transfer->m_lastPercent.exchange(percent) != percent)
    QMetaObject::invokeMethod(
        transfer, [transfer, upNow, upTotal] { emit transfer->progress(upNow, upTotal); },
        Qt::QueuedConnection);
  return 0;
}

void ShareTransfer::end(int transferred, const QByteArray& reply) {
  if (m_thread.joinable()) m_thread.join();
  m_running = false;
  emit finished(transferred, reply);
}

}  // namespace tarnwick::share
