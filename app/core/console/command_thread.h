#pragma once
// The debug console's reader: lines typed on the terminal, queued for the main window's console
// timer, which takes one line per tick.
#include <QStringList>
#include <QThread>

#include <memory>
#include <mutex>

namespace tarnwick::platform {
class LineReader;
}

namespace Zal {

class CCommandThread : public QThread {
  Q_OBJECT

 public:
  // Longest line kept, in characters; the rest of a longer line is dropped.
  static constexpr int kMaxLineLength = 119;

  // Reads the terminal's standard input; `fd` lets another descriptor stand in for it.
  explicit CCommandThread(QObject* parent = nullptr, int fd = 0);
  // Ends the read loop and waits for it.
  ~CCommandThread() override;

  // The oldest queued line into `command` (when given); false when the queue is empty.
  bool takeCommand(QString* command);
  // Ends the read loop, also while it waits for input; the thread then finishes on its own.
  void stop();

 protected:
  void run() override;

 private:
  std::unique_ptr<tarnwick::platform::LineReader> reader_;
  // A standard mutex rather than Qt's: ThreadSanitizer sees its hand-overs, which for QMutex and
  // QThread::wait happen inside the uninstrumented Qt library. The reader's every step ends under
  // it, so whoever takes it after wait() sees all the thread did.
  std::mutex mutex_;
  QStringList queue_;
};

}  // namespace Zal
