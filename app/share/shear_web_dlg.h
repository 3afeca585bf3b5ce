#pragma once
// The modal dialog in which the user logs in to a photo network: the network's own web pages in
// an embedded web view, until a page of the photo service hands over the access token.
#include <QDialog>

class QHBoxLayout;
class QLabel;
class QWebEngineProfile;
class QWebEngineView;

class CShearWebDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CShearWebDlg(QWidget* parent);
  ~CShearWebDlg() override;

  void setNetwork(int network);
  // Shows the page at `url` for `network`; false, with nothing loaded, unless it is an https
  // address the web login may visit.
  bool loadUrl(QString url, int network);
  // The login cannot go on: the dialog says why in place of the waiting picture, and stays until
  // the user closes it.
  void showFailure(const QString& reason);
  // What showFailure said; empty while the login goes on.
  QString failure() const;

  // Null until the first page was asked for: the web engine starts only for a login.
  QWebEngineView* webView() const { return m_webView; }

 signals:
  // ok with the token as the service wrote it (JSON text); false with an empty token.
  void getTokenFinished(bool ok, QString token, int network);
  // The dialog closed before the login reported an outcome.
  void activeQuit(int network);

 protected:
  // Closing or rejecting the dialog before an outcome abandons the login.
  void closeEvent(QCloseEvent* event) override;

 public slots:
  void reject() override;

 private slots:
  void downLoadProcess(int progress);
  void loadStart();
  void loadFinished(bool ok);

 private:
  void createWebView();
  void judgePage(const QUrl& pageUrl, const QString& text);
  void report(bool ok, const QString& token, bool quitToo);
  void noteAbandoned();

  QHBoxLayout* m_layout = nullptr;
  QLabel* m_loadingLabel = nullptr;
  QWebEngineProfile* m_profile = nullptr;
  QWebEngineView* m_webView = nullptr;
  int m_network = 0;
  bool m_tokenReceived = false;
};
