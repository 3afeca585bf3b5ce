#include "shear_web_dlg.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QOpenGLContext>
#include <QPixmap>
#include <QPointer>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QtDebug>

#include "login_outcome.h"
#include "login_web_page.h"
#include "share_api_urls.h"

using tarnwick::share::LoginOutcome;

namespace {

// Wherever the web engine is linked in, it gives the application object an OpenGL context that is
// deleted with that object. A process that keeps its application object until exit (the tests do)
// would delete it after Qt's record of current contexts is gone, and crash; asking for the current
// context before anything else makes that record outlive the application object.
const bool g_contextRecordFirst = (QOpenGLContext::currentContext(), true);

}  // namespace

CShearWebDlg::CShearWebDlg(QWidget* parent) : QDialog(parent) {
  m_layout = new QHBoxLayout(this);
  m_loadingLabel = new QLabel(this);
  m_loadingLabel->setMinimumSize(500, 500);
  m_loadingLabel->setAlignment(Qt::AlignCenter);
  m_loadingLabel->setPixmap(QPixmap(QStringLiteral(":/res/tarnwick/Images/ShareView/pic/loadview.png")));
  m_layout->addWidget(m_loadingLabel);
  setWindowTitle(tr("Tarnwick"));
}

CShearWebDlg::~CShearWebDlg() {
  // The page must go before the profile it lives in.
  delete m_webView;
  delete m_profile;
}

void CShearWebDlg::setNetwork(int network) { m_network = network; }

bool CShearWebDlg::loadUrl(QString url, int network) {
  const QUrl address = QUrl::fromEncoded(url.toUtf8(), QUrl::TolerantMode);
  m_network = network;
  if (!tarnwick::share::isAllowedLoginPage(address)) {
    qWarning("The login page's address is not one the login may visit; it is not loaded.");
    return false;
  }
  if (!m_webView) createWebView();
  m_webView->load(address);
  return true;
}

void CShearWebDlg::showFailure(const QString& reason) {
  m_loadingLabel->setPixmap(QPixmap());
  m_loadingLabel->setStyleSheet(QStringLiteral("color: rgb(222, 222, 222); font: 14px \"DejaVu Sans\";"));
  m_loadingLabel->setText(reason);
}

QString CShearWebDlg::failure() const { return m_loadingLabel->text(); }

void CShearWebDlg::createWebView() {
  // A profile of its own that keeps nothing on disk: no cookies or caches outlive the login.
  m_profile = new QWebEngineProfile;
  m_webView = new QWebEngineView;
  m_webView->setPage(new CLoginWebPage(m_profile, m_webView));
  m_webView->hide();
  m_layout->insertWidget(0, m_webView);
  connect(m_webView, &QWebEngineView::loadProgress, this, &CShearWebDlg::downLoadProcess);
  connect(m_webView, &QWebEngineView::loadStarted, this, &CShearWebDlg::loadStart);
  connect(m_webView, &QWebEngineView::loadFinished, this, &CShearWebDlg::loadFinished);
}

void CShearWebDlg::downLoadProcess(int progress) { qDebug("process state:%d", progress); }

void CShearWebDlg::loadStart() { qDebug("loadStart webRequest"); }

void CShearWebDlg::loadFinished(bool) {
  m_loadingLabel->hide();
  m_webView->show();
  const QUrl pageUrl = m_webView->page()->url();
  // The text arrives later, from the page's renderer.
  m_webView->page()->toPlainText([dialog = QPointer<CShearWebDlg>(this), pageUrl](const QString& text) {
    if (dialog) dialog->judgePage(pageUrl, text);
  });
}

void CShearWebDlg::judgePage(const QUrl& pageUrl, const QString& text) {
  // Only the page on screen counts, once: the view may have moved on since it asked.
  if (m_tokenReceived || !m_webView || m_webView->page()->url() != pageUrl) return;
  const LoginOutcome outcome = tarnwick::share::judgeLoginPage(pageUrl, text);
  switch (outcome.kind) {
    case LoginOutcome::Kind::Pending:
      return;
    case LoginOutcome::Kind::Refused:
      report(false, QString(), true);
      return;
    case LoginOutcome::Kind::NoToken:
      report(false, QString(), false);
      return;
    case LoginOutcome::Kind::Token:
      report(true, outcome.token, false);
      return;
  }
}

void CShearWebDlg::report(bool ok, const QString& token, bool quitToo) {
  emit getTokenFinished(ok, token, m_network);
  // A refused login closes while no outcome counts as reported, so that the close also tells
  // the window that the login was abandoned.
  if (!quitToo) m_tokenReceived = true;
  close();
}

void CShearWebDlg::noteAbandoned() {
  if (m_tokenReceived) return;
  m_tokenReceived = true;
  if (m_webView) m_webView->stop();
  emit activeQuit(m_network);
}

void CShearWebDlg::closeEvent(QCloseEvent* event) {
  noteAbandoned();
  QDialog::closeEvent(event);
}

void CShearWebDlg::reject() {
  noteAbandoned();
  QDialog::reject();
}
