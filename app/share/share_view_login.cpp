// The sharing window's requests on the event loop: the web login, the stored tokens and the
// album lists.
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QtDebug>

#include "information_dlg.h"
#include "share_api_config.h"
#include "share_api_urls.h"
#include "share_page.h"
#include "share_reply.h"
#include "share_token_store.h"
#include "share_view.h"
#include "shear_web_dlg.h"

namespace {

// What each GET carries along for its reply: its kind and the tab it was sent for.
constexpr auto kRequestKind = QNetworkRequest::User;
constexpr auto kRequestTab = QNetworkRequest::Attribute(QNetworkRequest::User + 1);

constexpr int kInfoSessionTimedOut = 6;

}  // namespace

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
  sendGet(tarnwick::share::loginPageUrl(shareViewTab->currentIndex()), Request::LoginPage);
  newLoginDialog();
  m_loginDlg->exec();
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
  if (!ok || key.isEmpty()) return;
  if (!tarnwick::share::storeShareToken(key, token))
    qWarning("The access token could not be stored; the page asks for a new login.");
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
  request.setTransferTimeout(int(config.totalTimeoutSeconds * 1000));
  QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
  if (!config.caCertificatesFile.isEmpty())
    ssl.setCaCertificates(ssl.caCertificates() + QSslCertificate::fromPath(config.caCertificatesFile));
  request.setSslConfiguration(ssl);
  m_access->get(request);
}

void CShareView::replyFinished(QNetworkReply* reply) {
  reply->deleteLater();
  const QString body = QString::fromUtf8(reply->readAll());
  const QNetworkRequest request = reply->request();
  if (Request(request.attribute(kRequestKind).toInt()) == Request::AlbumList)
    parseAlbumList(body, request.attribute(kRequestTab).toInt());
  else
    showLoginPage(body, reply);
}

void CShareView::showLoginPage(const QString& text, QNetworkReply* reply) {
  // Only the service itself, answering in full over https, names the page to log in on.
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (reply->error() != QNetworkReply::NoError || status != 200 ||
      !tarnwick::share::isInternationalServicePage(reply->url())) {
    qWarning("The photo service gave no login page (status %d).", status);
    return;
  }
  if (m_loginDlg && m_loginDlg->isVisible())
    m_loginDlg->loadUrl(text.trimmed(), shareViewTab->currentIndex());
}

void CShareView::parseAlbumList(const QString& text, int tab) {
  const tarnwick::share::AlbumList list = tarnwick::share::readAlbumList(text.toStdString());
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

void CShareView::sslErrors(QNetworkReply*, const QList<QSslError>&) {
  // The errors are not ignored, so the request fails.
  emit uploadSuccess(-1, shareViewTab->currentIndex());
}
