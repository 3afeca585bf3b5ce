#include "limited_reply.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <utility>

namespace tarnwick::share {
namespace {

// Only a whole answer of the service counts; an error page is no reply to read.
LimitedReply::Failure transportFailure(const QNetworkReply& reply) {
  if (reply.error() == QNetworkReply::SslHandshakeFailedError) return LimitedReply::Failure::Certificate;
  if (reply.error() != QNetworkReply::NoError ||
      reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
    return LimitedReply::Failure::Network;
  return LimitedReply::Failure::None;
}

}  // namespace

LimitedReply::LimitedReply(QNetworkReply* reply, qint64 maxBytes, qint64 stallBytes, int stallMs)
    : QObject(reply), m_reply(reply), m_maxBytes(maxBytes), m_stall(stallBytes, std::chrono::milliseconds(stallMs)) {
  connect(reply, &QNetworkReply::metaDataChanged, this, &LimitedReply::checkDeclaredSize);
  connect(reply, &QNetworkReply::readyRead, this, &LimitedReply::readArrived);
  m_stallTimer.setSingleShot(true);
  // A coarse timer may run out up to a twentieth early: the stretch must be whole.
  m_stallTimer.setTimerType(Qt::PreciseTimer);
  connect(&m_stallTimer, &QTimer::timeout, this, [this] { fail(Failure::TooSlow); });
  m_stallTimer.start(stallMs);
}

LimitedReply* LimitedReply::of(const QNetworkReply* reply) { return reply->findChild<LimitedReply*>(); }

void LimitedReply::checkDeclaredSize() {
  const QVariant declared = m_reply->header(QNetworkRequest::ContentLengthHeader);
  if (declared.isValid() && declared.toLongLong() > m_maxBytes) fail(Failure::TooLarge);
}

void LimitedReply::readArrived() {
  if (m_failure != Failure::None) return;
  // Only the bytes that still fit are taken; one more than those tells that the reply is too big.
  const QByteArray piece = m_reply->read(qMin(m_reply->bytesAvailable(), m_maxBytes - m_body.size() + 1));
  if (m_body.size() + piece.size() > m_maxBytes) {
    fail(Failure::TooLarge);
    return;
  }
  m_body += piece;
  if (m_stall.advance(m_body.size())) m_stallTimer.start();
}

void LimitedReply::fail(Failure why) {
  if (m_failure != Failure::None) return;
  m_failure = why;
  m_body.clear();
  m_stallTimer.stop();
  if (!m_reply->isFinished()) m_reply->abort();
}

QByteArray LimitedReply::take() {
  m_stallTimer.stop();
  // The last bytes may have come with the end, after the last readyRead this reader saw.
  if (m_reply->bytesAvailable() > 0) readArrived();
  if (m_failure == Failure::None) m_failure = transportFailure(*m_reply);
  return m_failure == Failure::None ? std::exchange(m_body, QByteArray()) : QByteArray();
}

}  // namespace tarnwick::share
