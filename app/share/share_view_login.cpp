// The sharing window's requests on the event loop: the web login, the stored tokens and the
// album lists.
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QtDebug>

#include "information_dlg.h"
#include "limited_reply.h"
#include "share_api_config.h"
#include "share_api_urls.h"
#include "share_page.h"
#include "share_reply.h"
#include "share_view.h"
#include "shear_web_dlg.h"

namespace {

// What each GET carries along for its reply: its kind and the tab it was sent for.
constexpr auto kRequestKind = QNetworkRequest::User;
constexpr auto kRequestTab = QNetworkRequest::Attribute(QNetworkRequest::User + 1);

constexpr int kInfoSessionTimedOut = 6;

}  // namespace

using tarnwick::share::LimitedReply;

QString CShareView::tokenKeyOfTab(int tab) {
  switch (tab) {
    case 0:
      return QStringLiteral("flickrToken");
    case 1:
      return QStringLiteral("facebookToken");
    case 2:
      return QStringLiteral("twitterToken");
    default:
      return {};
  }
}

int CShareView::networkOfTab(int tab) {
  switch (tab) {
    case 0:
      return tarnwick::share::ApiFlickr;
    case 1:
      return tarnwick::share::ApiFacebook;
    case 2:
      return tarnwick::share::ApiTwitter;
    default:
      return tarnwick::share::ApiQzone;
  }
}

void CShareView::login() {
  // One login at a time: the dialog on screen is never replaced from under its own loop.
  if (m_loginDlg && m_loginDlg->isVisible()) return;
  const int tab = shareViewTab->currentIndex();
  m_loginFailure.clear();
  sendGet(tarnwick::share::loginPageUrl(tab), Request::LoginPage);
  newLoginDialog();
  m_loginDlg->exec();
  // After the dialog's own close has reached the page (queued), so that the page ends saying
  // what failed.
  if (!m_loginFailure.isEmpty())
    QMetaObject::invokeMethod(
        this, [this, tab, reason = m_loginFailure] { emit requestFailed(tab, reason); }, Qt::QueuedConnection);
}

void CShareView::newLoginDialog() {
  delete m_loginDlg;
  m_loginDlg = new CShearWebDlg(this);
  m_loginDlg->installEventFilter(this);
  m_loginDlg->setNetwork(shareViewTab->currentIndex());
  connect(m_loginDlg, &CShearWebDlg::getTokenFinished, this, &CShareView::onGetTokenFinished);
  // After the dialog's close has been handled, from the event loop.
  connect(m_loginDlg, &CShearWebDlg::activeQuit, this, &CShareView::onAuthActiveQuit, Qt::QueuedConnection);
}

void CShareView::onGetTokenFinished(bool ok, QString token, int network) {
  const QString key = tokenKeyOfTab(network);
  if (key.isEmpty()) return;
  if (!ok) {
    m_loginFailure = tr("Login failed: no access token.");
    return;
  }
  // Told to the page once the login has closed, as a login without a token is.
  m_loginFailure = storeToken(key, token);
  if (!m_loginFailure.isEmpty()) return;
  if (network == 0 || network == 1) getAlbums(token);
  emit authSuccess(network);
}

void CShareView::onAuthActiveQuit(int network) {
  // Whatever the page waited for - a login, or the upload whose session had run out - is over.
  enableOtherTabs(shareViewTab->currentIndex(), true);
  emit authActiveFailed(network);
}

void CShareView::getAlbums(QString token) {
  sendGet(tarnwick::share::albumListUrl(shareViewTab->currentIndex(), token), Request::AlbumList);
}

void CShareView::sendGet(const QUrl& url, Request kind) {
  const tarnwick::share::ShareApiConfig config = tarnwick::share::shareApiConfig();
  QNetworkProxyFactory::setUseSystemConfiguration(true);
  QNetworkRequest request(url);
  request.setAttribute(kRequestKind, int(kind));
  request.setAttribute(kRequestTab, shareViewTab->currentIndex());
  QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
  if (!config.caCertificatesFile.isEmpty())
    ssl.setCaCertificates(ssl.caCertificates() + QSslCertificate::fromPath(config.caCertificatesFile));
  request.setSslConfiguration(ssl);
  new LimitedReply(m_access->get(request), config.maxReplyBytes, config.stallBytes, config.stallMs);
}

void CShareView::replyFinished(QNetworkReply* reply) {
  reply->deleteLater();
  LimitedReply* limited = LimitedReply::of(reply);
  const QByteArray body = limited->take();
  const QNetworkRequest request = reply->request();
  const int tab = request.attribute(kRequestTab).toInt();
  if (Request(request.attribute(kRequestKind).toInt()) != Request::AlbumList) {
    showLoginPage(body, limited->failure() == LimitedReply::Failure::None &&
                            tarnwick::share::isInternationalServicePage(reply->url()));
  } else if (limited->failure() != LimitedReply::Failure::None) {
    qWarning("The album list did not come: %s", qPrintable(reply->errorString()));
    emit requestFailed(tab, albumListFailure(limited->failure()));
  } else {
    parseAlbumList(body, tab);
  }
}

QString CShareView::albumListFailure(LimitedReply::Failure failure) {
  switch (failure) {
    case LimitedReply::Failure::TooLarge:
      return tr("Album list too large.");
    case LimitedReply::Failure::TooSlow:
      return tr("Album list timed out.");
    case LimitedReply::Failure::Certificate:
      return tr("Album list: untrusted site.");
    default:
      return tr("Album list not loaded.");
  }
}

void CShareView::showLoginPage(const QByteArray& body, bool received) {
  if (!m_loginDlg || !m_loginDlg->isVisible()) return;
  // Only the service itself, answering in full over https, names the page to log in on; without
  // that page the login cannot go on. The login says so until the user closes it, and the page
  // says it afterwards.
  if (received && m_loginDlg->loadUrl(QString::fromUtf8(body).trimmed(), shareViewTab->currentIndex())) return;
  qWarning("The photo service gave no login page.");
  m_loginFailure = tr("Login page not loaded.");
  m_loginDlg->showFailure(m_loginFailure);
}

void CShareView::parseAlbumList(const QByteArray& body, int tab) {
  const tarnwick::share::AlbumList list =
      tarnwick::share::readAlbumList(std::string_view(body.constData(), std::size_t(body.size())));
  emit updateAlums(list.albums, tab);
  if (!list.timedOut) return;
  showSessionTimedOut(tr("The session has timed out for sharing. "));
  login();
}

void CShareView::showSessionTimedOut(const QString& text) {
  CInformationDlg message(this, text);
  message.setMessage(kInfoSessionTimedOut);
  message.exec();
}
