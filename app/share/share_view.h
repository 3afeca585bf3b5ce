#pragma once
// The sharing window: one page per photo network (Flickr, Facebook and Twitter as tabs; the QQ
// zone, Sina, RenRen and Tencent pages are built but have no tab). It owns what the pages share:
// the web login and the stored tokens, the album lists, the new albums, and the share itself -
// the main window saves the picture into a private temporary folder, the window turns it into a
// web-ready JPEG and posts it to the photo service. The network work never holds up the window:
// the posts run on a thread of their own, the other requests on the event loop, each ended when it
// stalls (a post's answer may take five minutes to begin); closing the window cancels what still
// runs.
#include "frameless_drag.h"
#include "limited_reply.h"
#include "ui_share_view.h"

#include <QDialog>
#include <QImage>
#include <QList>
#include <QMap>

#include <memory>

class CFacebookDlg;
class CFlickrDlg;
class CMainWindow;
class CQzoneDlg;
class CRenRenDlg;
class CSharePage;
class CShearWebDlg;
class CSinaMBDlg;
class CTencentDlg;
class CTwitter;
class QNetworkAccessManager;
class QNetworkReply;
class QProgressBar;
class QPushButton;
class QTemporaryDir;

namespace tarnwick::share {
class ShareTransfer;
}

class CShareView : public QDialog, public Ui::ShareView {
  Q_OBJECT

 public:
  CShareView(QWidget* parent, CMainWindow* mainWindow);
  ~CShareView() override;

  // The preview of every page: fit 1 scales it to 480 pixels wide, -1 to 400 high (keeping its
  // shape), any other value keeps its size.
  void setImage(QImage image, int fit);

  // The web login for the current tab; returns when the login dialog has closed.
  void login();
  // Asks for the current tab's album list; the answer comes as updateAlums.
  void getAlbums(QString token);
  // Asks the service for a new album; the answer comes as newAlbumSuccess.
  void createAlbum(QString token, QString albumName, QString albumDescription);
  // Enables or disables every tab but `tab`.
  void enableOtherTabs(int tab, bool enabled);
  // Shares the current picture with `token`; the outcome comes as uploadSuccess.
  void shareRequest(QString token);

  // The stored access tokens as the window read them when it was built, with the logins since.
  // Until the keyring has answered the pages wait, and no token is known.
  bool tokensRead() const { return m_tokensRead; }
  bool hasStoredToken(const QString& key) const { return m_tokens.contains(key); }
  QString storedToken(const QString& key) const { return m_tokens.value(key); }
  // Keeps the token a login gave for the pages and stores it protected, on a thread of its own
  // where the keyring may take its time. Without a keyring it goes into the token file at once,
  // and a token the file cannot take (too large, or the file there cannot be read and is kept) is
  // refused: the reason, for the user, is returned; empty when the token is kept.
  QString storeToken(const QString& key, const QString& token);

  CShearWebDlg* loginDialog() const { return m_loginDlg; }
  // True from a share request until its outcome.
  bool isSharing() const;

 signals:
  void authSuccess(int tab);
  void authActiveFailed(int network);
  // 1 shared, 0 failed, -2 the same content was posted before, -1 a certificate error.
  void uploadSuccess(int code, int tab);
  void updateAlums(QMap<QString, QString> albums, int tab);
  void newAlbumSuccess(int ok, QString albumId);
  // A login or an album list for `tab` failed; `reason` says what failed, for the user.
  void requestFailed(int tab, QString reason);

 public slots:
  void onGetTokenFinished(bool ok, QString token, int network);
  void onIPClientSaveFile(int requestId, bool ok);
  void replyFinished(QNetworkReply* reply);
  void onCurrentChanged(int index);
  void onAuthActiveQuit(int network);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  enum class Request { LoginPage = 0, AlbumList = 2 };

  void createPages();
  void newLoginDialog();
  void readStoredTokens();
  void showStoredTokens(const QMap<QString, QString>& tokens);
  QList<CSharePage*> pages() const;
  void sendGet(const QUrl& url, Request kind);
  void showLoginPage(const QByteArray& body, bool received);
  void parseAlbumList(const QByteArray& body, int tab);
  static QString albumListFailure(tarnwick::share::LimitedReply::Failure failure);
  void showSessionTimedOut(const QString& text);
  CSharePage* pageOfTab(int tab) const;
  // The settings key of a tab's token and the network code of its posts.
  static QString tokenKeyOfTab(int tab);
  static int networkOfTab(int tab);

  void uploadPhoto();
  void onUploadFinished(int transferred, const QByteArray& reply);
  void onUploadProgress(qint64 sent, qint64 total);
  void onAlbumCreated(int transferred, const QByteArray& reply);
  void endShare();

  CMainWindow* m_mainWindow;
  QNetworkAccessManager* m_access = nullptr;
  CShearWebDlg* m_loginDlg = nullptr;
  QPushButton* m_closeButton = nullptr;
  QProgressBar* m_uploadProgress = nullptr;
  QString m_token;
  QMap<QString, QString> m_tokens;
  bool m_tokensRead = false;
  // Why the login in progress failed, told to its page once its dialog has closed; empty while
  // nothing failed.
  QString m_loginFailure;
  QString m_photoPath;
  bool m_sharePending = false;
  int m_shareTab = 0;
  std::unique_ptr<QTemporaryDir> m_photoFolder;
  // A share's folder whose save was still writing when the share ended: it goes when that save has
  // answered, so the photo never stays behind.
  std::unique_ptr<QTemporaryDir> m_endedPhotoFolder;
  tarnwick::share::ShareTransfer* m_upload = nullptr;
  tarnwick::share::ShareTransfer* m_albumRequest = nullptr;

  CFacebookDlg* m_facebook = nullptr;
  CSinaMBDlg* m_sina = nullptr;
  CFlickrDlg* m_flickr = nullptr;
  CQzoneDlg* m_qzone = nullptr;
  CRenRenDlg* m_renren = nullptr;
  CTencentDlg* m_tencent = nullptr;
  CTwitter* m_twitter = nullptr;

  tarnwick::FramelessDrag m_drag;
};
