#pragma once
// The update check run once per start on a thread of its own; it only records in the settings
// that an update is waiting, for the next start to offer it.
#include <QByteArray>
#include <QThread>

class checkUpdateThread : public QThread {
 public:
  checkUpdateThread(const QByteArray& appId, QObject* parent);
  // The owner waits for the thread first. Releases the single-instance lock.
  ~checkUpdateThread() override;

 protected:
  void run() override;

 private:
  QByteArray appId_;
};
