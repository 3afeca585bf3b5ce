#pragma once
// One form post of the photo-service web API, run on a thread of its own so that the window
// stays responsive while it lasts. Its end and its upload progress arrive as signals on the
// thread that owns the object; the upload's progress is also traced on standard output, a line
// "upload:" with the bytes sent so far at each report.
#include <curl/curl.h>

#include <QByteArray>
#include <QObject>
#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace tarnwick::share {

class ShareTransfer : public QObject {
  Q_OBJECT

 public:
  // The work: fills `reply` and returns the posting function's result (1 completed, 0 not). An
  // upload passes `progress` on to apiUploadPhoto.
  using Job = std::function<int(std::string& reply, curl_xferinfo_callback progress)>;

  explicit ShareTransfer(QObject* parent = nullptr);
  // Cancels a running job and waits for its thread (libcurl notices within a second).
  ~ShareTransfer() override;

  bool isRunning() const { return m_running; }
  // Starts `job` unless one is running; false when one is.
  bool start(Job job);
  // The running post ends as a failed transfer; `finished` still follows.
  void cancel() { m_cancelled = true; }

 signals:
  // Bytes of the request body sent so far, of `total` (0 while unknown).
  void progress(qint64 sent, qint64 total);
  void finished(int transferred, const QByteArray& reply);

 private:
  static int reportProgress(void* tag, curl_off_t downTotal, curl_off_t downNow, curl_off_t upTotal,
                            curl_off_t upNow);
  void end(int transferred, const QByteArray& reply);

  std::thread m_thread;
  std::atomic<bool> m_cancelled = false;
  std::atomic<int> m_lastPercent = -1;
  bool m_running = false;
};

}  // namespace tarnwick::share
