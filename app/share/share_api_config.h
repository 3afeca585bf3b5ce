#pragma once
// Where the photo-service web API lives and how the program introduces itself to it. The values
// come from config/share.cfg in the program folder, so that a host or the application key can
// change without a new build.
#include <QString>
#include <QStringList>

#include <cstddef>

namespace tarnwick::share {

// Replies are capped: a server that sends more than this fails the request.
inline constexpr std::size_t kMaxApiReplyBytes = 4 * 1024 * 1024;

struct ShareApiConfig {
  // Base URLs of the two services ("https://host/" or "https://host/prefix/"). A value without
  // a scheme is taken as https; plain http only where the value says so.
  QString internationalUrl;
  QString chineseMarketUrl;
  // Sent as AuthKey with every request except the suggestion.
  QString applicationKey;
  // The networks' own sign-in sites, which the web login may show besides the international
  // service; a name admits its subdomains too.
  QStringList loginHosts;
  // A PEM file of further certificate authorities to trust for the services (requests made
  // in-process only; the web login trusts the system's authorities). Empty: the system's only.
  QString caCertificatesFile;
  // Every request (a post, the login page, an album list) runs as long as it keeps moving and
  // fails once it stalls: when fewer than stallBytes, sent and received together, have moved in
  // stallMs (a post's wait for its answer aside, below). However long one that keeps moving takes, it
  // runs to its end.
  qint64 stallBytes = 1024;
  int stallMs = 30000;
  // A post whose last byte has gone waits this long for its answer to begin (a service may work on a
  // large photo first); from the answer's first byte on, the stall rule holds again.
  int answerMs = 5 * 60 * 1000;
  // A post's connection has this long to be made.
  long connectTimeoutSeconds = 10;
  // The most a GET's reply may hold, read as it arrives.
  qint64 maxReplyBytes = qint64(kMaxApiReplyBytes);
};

// Reads the INI file: group Api, keys InternationalUrl, ChineseMarketUrl, ApplicationKey and
// LoginHosts (a comma-separated list). A missing file or key leaves the value empty, which makes
// every request of that service fail with "The URL is empty".
ShareApiConfig loadShareApiConfig(const QString& file);

// config/share.cfg in the folder of the running program.
QString defaultShareApiConfigFile();

// The configuration the requests use: read once from the default file, unless replaced.
ShareApiConfig shareApiConfig();
void setShareApiConfig(const ShareApiConfig& config);

}  // namespace tarnwick::share
