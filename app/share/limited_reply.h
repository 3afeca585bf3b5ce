#pragma once
// A reply of the photo service read as it arrives, within a size limit and as long as it keeps
// moving. A reply that declares or sends more bytes than the limit, or that stalls (fewer than
// stallBytes in stallMs: a silent server, or one that trickles a byte now and then), is aborted at
// once and ends as a failure that says why; one that keeps moving is read to its end.
#include <QByteArray>
#include <QObject>
#include <QTimer>

#include "stall_watch.h"

class QNetworkReply;

namespace tarnwick::share {

class LimitedReply : public QObject {
  Q_OBJECT

 public:
  enum class Failure { None, TooLarge, TooSlow, Certificate, Network };

  // Watches `reply` from now on; it becomes the reply's child and goes with it.
  LimitedReply(QNetworkReply* reply, qint64 maxBytes, qint64 stallBytes, int stallMs);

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
  StallWatch m_stall;
  // Runs out when a stretch of stallMs passes without a new mark of m_stall.
  QTimer m_stallTimer;
  Failure m_failure = Failure::None;
};

}  // namespace tarnwick::share
