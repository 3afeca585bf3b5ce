#include "command_thread.h"

#include "line_reader.h"

#include <QMutexLocker>

#include <string>

namespace Zal {

CCommandThread::CCommandThread(QObject* parent, int fd)
    : QThread(parent), reader_(std::make_unique<tarnwick::platform::LineReader>(fd, kMaxLineLength)) {}

CCommandThread::~CCommandThread() {
  stop();
  wait();
}

void CCommandThread::stop() { reader_->stop(); }

bool CCommandThread::takeCommand(QString* command) {
  QMutexLocker lock(&mutex_);
  if (queue_.isEmpty()) return false;
  const QString line = queue_.takeFirst();
  if (command) *command = line;
  return true;
}

void CCommandThread::run() {
  std::string line;
  while (reader_->readLine(line) == tarnwick::platform::LineReader::Status::Line) {
    if (line.empty()) continue;
    const QString command = QString::fromStdString(line);
    QMutexLocker lock(&mutex_);
    queue_.append(command);
  }
}

}  // namespace Zal
