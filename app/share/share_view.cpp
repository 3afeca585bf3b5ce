/*
 * Builds the sharing window and handles its tokens, tabs and previews. The constructor makes the
 * pages, the login dialog and the two transfers, then reads the stored tokens, either at once or
 * on a worker thread. When they arrive, showStoredTokens hands each page its own and asks for the
 * current tab's albums; later tab changes ask through the same onCurrentChanged. m_tokens is the
 * window's working copy, which storeToken updates along with the protected store. Tab numbers have
 * their meaning only after the constructor has removed four tabs.
 */
#include "share_view.h"

#include "facebook_dlg.h"
#include "flickr_dlg.h"
#include "ip_client.h"
#include "qzone_dlg.h"
#include "renren_dlg.h"
#include "share_token_store.h"
#include "share_transfer.h"
#include "shear_web_dlg.h"
#include "sina_mb_dlg.h"
#include "tencent_dlg.h"
#include "token_file.h"
#include "twitter_dlg.h"

#include <QFutureWatcher>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

namespace {

const QString kPictures = QStringLiteral(":/res/tarnwick/Images/ShareView/");

// Touches no window, so the worker job in storeToken can call it too.
void warnTokenNotStored() {
  qWarning("The access token could not be stored; the next sharing window asks for a new login.");
}

}  // namespace

CShareView::CShareView(QWidget* parent, CMainWindow* mainWindow)
    : QDialog(parent, Qt::FramelessWindowHint), m_mainWindow(mainWindow) {
  setupUi(this);
  tarnwick::shapeToPicture(*this, QPixmap(kPictures + QStringLiteral("shareviewback.png")));
  createPages();
  // The QQ zone, Sina, RenRen and Tencent tabs go; Flickr, Facebook and Twitter stay as 0, 1, 2.
  for (int i = 0; i < 4; ++i) shareViewTab->removeTab(0);

  // The dialog takes its network from the current tab, so the tabs must have their final numbers
  // by now.
  newLoginDialog();
  m_access = new QNetworkAccessManager(this);
  m_upload = new tarnwick::share::ShareTransfer(this);
  m_albumRequest = new tarnwick::share::ShareTransfer(this);
  // Replies to the GETs arrive in this one slot, which tells them apart by the kind and tab stored
  // in each request.
  connect(m_access, &QNetworkAccessManager::finished, this, &CShareView::replyFinished);
  if (g_pIPClient) connect(g_pIPClient, &Zal::CIPClient::saveOK, this, &CShareView::onIPClientSaveFile);
  connect(shareViewTab, &QTabWidget::currentChanged, this, &CShareView::onCurrentChanged);
  connect(m_upload, &tarnwick::share::ShareTransfer::progress, this, &CShareView::onUploadProgress);
  connect(m_upload, &tarnwick::share::ShareTransfer::finished, this, &CShareView::onUploadFinished);
  connect(m_albumRequest, &tarnwick::share::ShareTransfer::finished, this, &CShareView::onAlbumCreated);

  m_closeButton = new QPushButton(this);
  m_closeButton->setObjectName(QStringLiteral("closeButton"));
  // 50 pixels wide and 20 from the right edge: in a window 600 wide it spans 530 to 580.
  m_closeButton->setGeometry(width() - 70, 0, 50, 26);
  m_closeButton->setIconSize(QSize(50, 26));
  // The single arg call fills in each %1 of the style sheet.
  m_closeButton->setStyleSheet(
      QStringLiteral("QPushButton{border:0px; background-image: url(%1TabBar/close.png);}"
                     "QPushButton:hover{background-image: url(%1TabBar/close_hover.png);}"
                     "QPushButton:checked{background-image: url(%1TabBar/colse_pressed.png);}"
                     "QPushButton:pressed{background-image: url(%1TabBar/colse_pressed.png);}")
          .arg(kPictures));
  m_closeButton->setToolTip(tr("Close"));
  connect(m_closeButton, &QPushButton::clicked, this, &CShareView::reject);

  m_uploadProgress = new QProgressBar(this);
  m_uploadProgress->setObjectName(QStringLiteral("uploadProgress"));
  m_uploadProgress->setFormat(tr("Uploading the photo... %p%"));
  m_uploadProgress->setAlignment(Qt::AlignCenter);
  m_uploadProgress->hide();
  shareWebViewLayout->addWidget(m_uploadProgress);

  for (CSharePage* page : pages()) page->installEventFilter(this);
  shareViewTab->setCurrentIndex(0);
  // Comes last because without a keyring it runs straight through to the pages and may already
  // send an album request, which needs m_access and the connections above.
  readStoredTokens();
}

// Left to Qt, these children would be deleted only after the members, and m_photoFolder is a
// member. Each delete waits for its transfer's thread to end.
CShareView::~CShareView() {
  // A post still running is cancelled before the photo's folder goes.
  delete m_upload;
  delete m_albumRequest;
}

void CShareView::createPages() {
  m_sina = new CSinaMBDlg(this, this);
  sinaLayout->addWidget(m_sina, 0);
  m_renren = new CRenRenDlg(this, this);
  renrenLayout->addWidget(m_renren, 0);
  m_facebook = new CFacebookDlg(this, this);
  facebookLayout->addWidget(m_facebook, 0);
  m_qzone = new CQzoneDlg(this, this);
  qzoneLayout->addWidget(m_qzone, 0);
  m_flickr = new CFlickrDlg(this, this);
  flickrLayout->addWidget(m_flickr, 0);
  m_tencent = new CTencentDlg(this, this);
  qqLayout->addWidget(m_tencent, 0);
  m_twitter = new CTwitter(this, this);
  twitterLayout->addWidget(m_twitter, 0);
}

// Includes the pages without a tab, so they get the preview, the tokens and the event filter like
// the others.
QList<CSharePage*> CShareView::pages() const {
  return {m_qzone, m_sina, m_renren, m_flickr, m_tencent, m_facebook, m_twitter};
}

void CShareView::readStoredTokens() {
  // Without a keyring the file beside the settings is all there is, read at once.
  if (!tarnwick::share::tokensMayTakeTime()) {
    showStoredTokens(tarnwick::share::readShareTokens());
    return;
  }
  // The keyring answers over the session bus, slowly while it is locked: the window is drawn and
  // answers meanwhile.
  auto* reading = new QFutureWatcher<QMap<QString, QString>>(this);
  // Connected before setFuture so that a quick answer is not missed. The watcher belongs to the
  // window: if the window closes first, the watcher goes with it and the result is dropped, while
  // the job itself uses nothing of the window.
  connect(reading, &QFutureWatcherBase::finished, this, [this, reading] {
    showStoredTokens(reading->result());
    reading->deleteLater();
  });
  reading->setFuture(QtConcurrent::run(&tarnwick::share::readShareTokens));
}

// An empty return means the pages may use the token, not that it has reached a store: a failure on
// the worker thread, or a file that could not be written, is only logged.
QString CShareView::storeToken(const QString& key, const QString& token) {
  using tarnwick::share::TokenStore;
  if (tarnwick::share::tokensMayTakeTime()) {
    m_tokens.insert(key, token);
    // Captures copies and not the window, so the job may outlast it.
    QtConcurrent::run([key, token] {
      if (tarnwick::share::storeShareToken(key, token) != TokenStore::Stored) warnTokenNotStored();
    });
    return {};
  }
  // Only the file beside the settings: it is written at once, and a token it cannot take is refused.
  switch (tarnwick::share::storeShareToken(key, token)) {
    case TokenStore::Stored:
      break;
    case TokenStore::TooLarge:
      qWarning("The access token is too large for the token file (at most %lld bytes with the other tokens).",
               static_cast<long long>(tarnwick::share::kMaxTokenFileBytes));
      return tr("Login failed: token too large.");
    case TokenStore::FileUnreadable:
      qWarning(
          "The token file %s cannot be read (larger than %lld bytes, damaged or not the user's own); it is "
          "left as it is. Move it away to log in.",
          qPrintable(tarnwick::share::tokenFilePath()), static_cast<long long>(tarnwick::share::kMaxTokenFileBytes));
      return tr("Login failed: bad token file.");
    case TokenStore::Failed:
      // Unlike the two refusals above, which return before m_tokens changes, this case goes on:
      // the login holds for this window only.
      warnTokenNotStored();
      break;
  }
  m_tokens.insert(key, token);
  return {};
}

void CShareView::showStoredTokens(const QMap<QString, QString>& tokens) {
  m_tokens = tokens;
  // Must be set before onCurrentChanged below, which returns at once while it is false.
  m_tokensRead = true;
  // A page whose key has no token is given an empty string.
  for (CSharePage* page : pages()) page->showStoredToken(m_tokens.value(page->tokenKey()));
  // The Flickr tab at first, or whichever the user has chosen meanwhile.
  onCurrentChanged(shareViewTab->currentIndex());
}

// With fit 1 a 960 x 600 image becomes 480 x 300; with -1 a 1000 x 800 image becomes 500 x 400.
// Smaller images are enlarged.
void CShareView::setImage(QImage image, int fit) {
  if (fit == 1)
    image = image.scaledToWidth(480, Qt::SmoothTransformation);
  else if (fit == -1)
    image = image.scaledToHeight(400, Qt::SmoothTransformation);
  const QPixmap picture = QPixmap::fromImage(image);
  for (CSharePage* page : pages()) page->setImage(picture);
}

void CShareView::enableOtherTabs(int tab, bool enabled) {
  for (int i = 0; i < shareViewTab->count(); ++i)
    if (i != tab) shareViewTab->setTabEnabled(i, enabled);
}

// Numbers are those left after the constructor's removals; networkOfTab and tokenKeyOfTab use the
// same ones. Null for an index without a tab, such as -1.
CSharePage* CShareView::pageOfTab(int tab) const {
  switch (tab) {
    case 0:
      return m_flickr;
    case 1:
      return m_facebook;
    case 2:
      return m_twitter;
    default:
      return nullptr;
  }
}

void CShareView::onCurrentChanged(int index) {
  // Only Flickr and Facebook load albums here; Twitter's tab 2 stops at this test.
  if (!m_tokensRead || (index != 0 && index != 1)) return;
  const QString token = storedToken(tokenKeyOfTab(index));
  CSharePage* page = pageOfTab(index);
  if (token.isEmpty() || page->albumsLoaded()) return;
  page->showAlbumsLoading();
  // Keeps the user on this tab: if the answer says the session has timed out, login() opens for
  // whichever tab is current then.
  enableOtherTabs(index, false);
  getAlbums(token);
}

bool CShareView::eventFilter(QObject* watched, QEvent* event) {
  // Escape and the right button never close the window or open menus from inside a page or the
  // login.
  if (event->type() == QEvent::KeyPress) return static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
  // True swallows the event; other buttons go on to the widget.
  if (event->type() == QEvent::MouseButtonPress)
    return static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
  return QDialog::eventFilter(watched, event);
}

// A frameless window has no title bar to drag, so these three handlers move it by its own surface.
void CShareView::mousePressEvent(QMouseEvent* event) { m_drag.press(*event); }

void CShareView::mouseMoveEvent(QMouseEvent* event) { m_drag.move(*this, *event); }

void CShareView::mouseReleaseEvent(QMouseEvent*) { m_drag.stop(); }
