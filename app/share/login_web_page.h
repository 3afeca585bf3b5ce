#pragma once
// The page of the web login: it goes only to https addresses of the international service and of
// the configured login hosts, opens no windows and accepts no certificate error.
#include <QWebEnginePage>

class CLoginWebPage : public QWebEnginePage {
  Q_OBJECT

 public:
  CLoginWebPage(QWebEngineProfile* profile, QObject* parent);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  QWebEnginePage* createWindow(WebWindowType type) override;
  bool certificateError(const QWebEngineCertificateError& error) override;
};
