/*
 * Restricts what the web engine may do during the login: the constructor fixes the settings, and
 * the overrides answer the engine's later questions about navigation, windows and certificates.
 */
#include "login_web_page.h"

#include <QWebEngineSettings>

#include "share_api_urls.h"

CLoginWebPage::CLoginWebPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {
  QWebEngineSettings* options = settings();
  options->setAttribute(QWebEngineSettings::PluginsEnabled, false);
  options->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
  options->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  options->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
}

// The navigation type and the main-frame flag are ignored, so a frame inside the page must meet
// the same address rule.
bool CLoginWebPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool) {
  return tarnwick::share::isAllowedLoginPage(url);
}

QWebEnginePage* CLoginWebPage::createWindow(WebWindowType) { return nullptr; }

bool CLoginWebPage::certificateError(const QWebEngineCertificateError&) { return false; }
