#pragma once
// A reply of the photo service read as it arrives, within a size and a time limit. A reply that
// declares or sends more bytes than the limit, or has not ended when the time is up (a server that
// trickles a byte now and then included), is aborted at once and ends as a failure that says why.
#include <QByteArray>
#include <QObject>
#include <QTimer>

class QNetworkReply;

namespace tarnwick::share {

class LimitedReply : public QObject {
  Q_OBJECT

 public:
  enum class Failure { None, TooLarge, TooSlow, Certificate, Network };

  // Watches `reply` from now on; it becomes the reply's child and goes with it.
  LimitedReply(QNetworkReply* reply, qint64 maxBytes, int timeLimitMs);

  // The reader that watches `reply`, or null.
  static LimitedReply* of(const QNetworkReply* reply);

  // Once the reply has finished: the whole body, or empty after a failure.
  QByteArray take();
  Failure failure() const { return m_failure; }

 private:
  void readArrived();
  void checkDeclaredSize();
  void fail(Failure why);

  QNetworkReply* m_reply;
  const qint64 m_maxBytes;
  QByteArray m_body;
  QTimer m_timeLimit;
  Failure m_failure = Failure::None;
};

}  // namespace tarnwick::share
