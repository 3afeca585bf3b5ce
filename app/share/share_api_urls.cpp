/*
 * Builds the service's request URLs and decides which pages the web login may show. The builders
 * look up a path word first, then pass through requestUrl() and serviceBase(); an empty URL from
 * there goes back to the caller unchanged. The configuration is fetched anew at each call, so a
 * replaced one applies to the next URL.
 */
#include "share_api_urls.h"

#include "share_api_config.h"

#include <QList>
#include <QPair>

#include <array>

namespace tarnwick::share {
namespace {

enum class Service { International, ChineseMarket };

// Indexed by network code, so the order has to match ShareApiNetwork.
constexpr std::array<const char*, 7> kPathWords = {"renren", "qq",       "qzone",  "sina",
                                                   "flickr", "facebook", "twitter"};
// The login and album-list requests exist for the three pages that have a tab.
constexpr std::array<const char*, 3> kPageWords = {"flickr", "facebook", "twitter"};
// The fixed value of the Rand query item.
constexpr auto kRand = "22222";

using QueryItems = QList<QPair<QString, QString>>;

// The base of a service's requests, always ending in "/".
QUrl serviceBase(Service service) {
  const ShareApiConfig config = shareApiConfig();
  QString text =
      service == Service::International ? config.internationalUrl : config.chineseMarketUrl;
  if (text.isEmpty()) return {};
  // The scheme is added before parsing, as the host would otherwise be read as part of the path.
  // The value "host/api" ends up as https with the path "/api/".
  if (!text.contains(QStringLiteral("://"))) text.prepend(QStringLiteral("https://"));
  if (!text.endsWith(QLatin1Char('/'))) text.append(QLatin1Char('/'));
  QUrl base(text, QUrl::StrictMode);
  const QString scheme = base.scheme().toLower();
  if (!base.isValid() || base.host().isEmpty() ||
      (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
    return {};
  return base;
}

QUrl requestUrl(Service service, const QString& path, const QueryItems& query = {}) {
  QUrl url = serviceBase(service);
  if (url.isEmpty()) return {};
  // The base path ends in a slash and `path` starts without one, so "/api/" and
  // "index.php/contactus/suggest" join without a gap or a double slash.
  url.setPath(url.path() + path);
  if (!query.isEmpty()) {
    QStringList items;
    // Encoding each value before joining keeps a "&" or "=" inside its own item: "a&b" becomes
    // "a%26b".
    for (const auto& [key, value] : query)
      items << key + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
    url.setQuery(items.join(QLatin1Char('&')), QUrl::StrictMode);
  }
  return url;
}

Service serviceOf(int network) {
  // Codes from 4 up belong to the international service; networkUrl() has already refused those
  // outside 0 to 6.
  return network >= ApiFlickr ? Service::International : Service::ChineseMarket;
}

QUrl networkUrl(const char* prefix, int network) {
  const char* word = networkPathWord(network);
  if (!word) return {};
  return requestUrl(serviceOf(network), QLatin1String(prefix) + QLatin1String(word));
}

bool isHttps(const QUrl& url) {
  return url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
         !url.host().isEmpty();
}

const char* pageWord(int page) {
  return page >= 0 && page < int(kPageWords.size()) ? kPageWords[page] : nullptr;
}

}  // namespace

const char* networkPathWord(int network) {
  return network >= 0 && network < int(kPathWords.size()) ? kPathWords[network] : nullptr;
}

QUrl uploadPhotoUrl(int network) { return networkUrl("index.php/uploadphoto/", network); }

QUrl createAlbumUrl(int network) { return networkUrl("index.php/creatalbum/", network); }

QUrl suggestUrl() {
  return requestUrl(Service::ChineseMarket, QStringLiteral("index.php/contactus/suggest"));
}

QUrl loginPageUrl(int page) {
  const char* word = pageWord(page);
  if (!word) return {};
  return requestUrl(Service::International,
                    QStringLiteral("index.php/getlogin/") + QLatin1String(word),
                    {{QStringLiteral("AuthKey"), shareApiConfig().applicationKey},
                     {QStringLiteral("Rand"), QLatin1String(kRand)}});
}

QUrl albumListUrl(int page, const QString& accessToken) {
  const char* word = pageWord(page);
  if (!word) return {};
  QueryItems query = {{QStringLiteral("AuthKey"), shareApiConfig().applicationKey}};
  // The Facebook album list is the one request that carries no Rand.
  if (page != 1) query.append({QStringLiteral("Rand"), QLatin1String(kRand)});
  query.append({QStringLiteral("AccessToken"), accessToken});
  return requestUrl(Service::International,
                    QStringLiteral("index.php/getalbums/") + QLatin1String(word), query);
}

bool isInternationalServicePage(const QUrl& url) {
  const QUrl service = serviceBase(Service::International);
  // A port left out counts as the scheme's default. The page itself has to be https even when the
  // base is plain http; with such a base and no port, 80 is compared with the page's 443 and
  // nothing matches.
  return isHttps(url) && !service.isEmpty() &&
         url.host().compare(service.host(), Qt::CaseInsensitive) == 0 &&
         url.port(443) == service.port(service.scheme() == QLatin1String("http") ? 80 : 443);
}

bool isAllowedLoginPage(const QUrl& url) {
  if (isInternationalServicePage(url)) return true;
  if (!isHttps(url) || url.port(443) != 443) return false;
  const QString host = url.host().toLower();
  for (const QString& allowed : shareApiConfig().loginHosts)
    if (host == allowed || host.endsWith(QLatin1Char('.') + allowed)) return true;
  return false;
}

}  // namespace tarnwick::share
