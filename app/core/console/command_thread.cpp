/*
 * A thread blocks on the line reader and appends what it reads to a queue that takeCommand()
 * empties without waiting for input.
 */
#include "command_thread.h"

#include "line_reader.h"

#include <string>

namespace Zal {

CCommandThread::CCommandThread(QObject* parent, int fd)
    : QThread(parent), reader_(std::make_unique<tarnwick::platform::LineReader>(fd, kMaxLineLength)) {}

CCommandThread::~CCommandThread() {
  // wait() returns only once the blocked read has ended, so stop() has to come first.
  stop();
  wait();
  std::lock_guard lock(mutex_);  // the thread's last step released it: its reads of the reader are done
}

void CCommandThread::stop() { reader_->stop(); }

bool CCommandThread::takeCommand(QString* command) {
  std::lock_guard lock(mutex_);
  if (queue_.isEmpty()) return false;
  const QString line = queue_.takeFirst();
  if (command) *command = line;
  return true;
}

void CCommandThread::run() {
  std::string line;
  for (;;) {
    const bool read = reader_->readLine(line) == tarnwick::platform::LineReader::Status::Line;
    // Locked only after the read, so takeCommand() is not held up while the terminal is idle.
    std::lock_guard lock(mutex_);
    if (!read) return;
    if (!line.empty()) queue_.append(QString::fromStdString(line));
  }
}

}  // namespace Zal
