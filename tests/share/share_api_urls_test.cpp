// The URLs of the web API's requests, their hosts and the configuration they come from.
#include "share_api_fixture.h"
#include "share_api_urls.h"
#include "support/test_images.h"

#include <curl/curl.h>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>
#include <memory>

namespace tarnwick::share::testing {
namespace {

using UrlsTest = ShareApiTest;

// Whole encoded URLs are compared, so the set of parameters and their order are both fixed:
// Facebook's album list has no Rand, while those of Flickr and Twitter have one. Numbers without a
// login page or album list, here 3, -1 and 6, must give an empty URL.
TEST_F(UrlsTest, GetRequestsCarryTheKeyRandAndEncodedToken) {
  const std::string base = server.baseUrl() + "intl/index.php/";
  const std::string key = kApplicationKey;
  // The quotes belong to the token and travel with it, so "abc123" goes out as %22abc123%22.
  const QString token = QStringLiteral("\"abc123\"");
  struct Case {
    std::function<QUrl()> build;
    std::string expected;  // empty: the request has no URL
  };
  const Case cases[] = {
      {[] { return loginPageUrl(0); }, base + "getlogin/flickr?AuthKey=" + key + "&Rand=22222"},
      {[] { return loginPageUrl(1); }, base + "getlogin/facebook?AuthKey=" + key + "&Rand=22222"},
      {[] { return loginPageUrl(2); }, base + "getlogin/twitter?AuthKey=" + key + "&Rand=22222"},
      {[] { return loginPageUrl(3); }, ""},
      {[] { return loginPageUrl(-1); }, ""},
      {[&] { return albumListUrl(0, token); },
       base + "getalbums/flickr?AuthKey=" + key + "&Rand=22222&AccessToken=%22abc123%22"},
      {[&] { return albumListUrl(1, token); },
       base + "getalbums/facebook?AuthKey=" + key + "&AccessToken=%22abc123%22"},
      {[&] { return albumListUrl(2, token); },
       base + "getalbums/twitter?AuthKey=" + key + "&Rand=22222&AccessToken=%22abc123%22"},
      {[&] { return albumListUrl(6, token); }, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.build().toEncoded().toStdString(), c.expected);
}

// What reaches the server for a GET of `url`.
tarnwick::testing::HttpRequest sendGet(tarnwick::testing::LoopbackHttpServer& server,
                                       const QUrl& url) {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  const QByteArray text = url.toEncoded();
  curl_easy_setopt(curl.get(), CURLOPT_URL, text.constData());
  // Without a write function curl prints the body to standard output. Returning size * count says
  // that the whole block was taken; a smaller number would end the transfer with an error. The +
  // makes the lambda a plain function pointer, which a variadic call needs.
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION,
                   +[](char*, size_t size, size_t count, void*) { return size * count; });
  // EXPECT rather than ASSERT, since an ASSERT returns without a value and this function has to
  // return one.
  EXPECT_EQ(curl_easy_perform(curl.get()), CURLE_OK);
  const auto requests = server.requests();
  // back() on an empty list is undefined, so a GET that never arrived gives an empty request,
  // which fails the caller's checks instead.
  return requests.empty() ? tarnwick::testing::HttpRequest{} : requests.back();
}

TEST_F(UrlsTest, ATokenThatLooksLikeQueryAndPathStaysOneValue) {
  // Left raw, & would start a new parameter, # would cut off the rest as a fragment and % would
  // begin an escape.
  const QString hostile = QStringLiteral("&x=1/../#&Rand=1 +%");
  const auto request = sendGet(server, albumListUrl(0, hostile));
  EXPECT_EQ(request.path, "/intl/index.php/getalbums/flickr");
  const QStringList items = QString::fromStdString(request.query).split(QLatin1Char('&'));
  ASSERT_EQ(items.size(), 3) << request.query;
  EXPECT_EQ(items[1], QStringLiteral("Rand=22222"));
  // fromPercentEncoding() decodes %XX but leaves a + as it is, so a space sent as + would not
  // match.
  EXPECT_EQ(QUrl::fromPercentEncoding(items[2].toLatin1()), QStringLiteral("AccessToken=") + hostile);
}

TEST_F(UrlsTest, EachNetworkCodePostsToItsServiceAndWord) {
  // The index is the network code of the upload calls, where 0 is renren and 4 is flickr.
  // loginPageUrl and albumListUrl count differently, with 0 for flickr.
  const char* words[] = {"renren", "qq", "qzone", "sina", "flickr", "facebook", "twitter"};
  for (int network = 0; network < 7; ++network) {
    const std::string service = network >= ApiFlickr ? "intl/" : "cn/";
    EXPECT_EQ(uploadPhotoUrl(network).toEncoded().toStdString(),
              server.baseUrl() + service + "index.php/uploadphoto/" + words[network]);
    EXPECT_EQ(createAlbumUrl(network).toEncoded().toStdString(),
              server.baseUrl() + service + "index.php/creatalbum/" + words[network]);
  }
  EXPECT_EQ(suggestUrl().toEncoded().toStdString(),
            server.baseUrl() + "cn/index.php/contactus/suggest");
  for (int network : {7, -1}) {
    EXPECT_TRUE(uploadPhotoUrl(network).isEmpty());
    EXPECT_TRUE(createAlbumUrl(network).isEmpty());
  }
}

// A bare host name gets https. A path without a final slash, as in /v2, gets one before index.php,
// and a setting that ends in a slash does not get a second. Other schemes and an empty setting
// give no URL at all.
TEST(ShareApiBaseUrl, HttpsUnlessTheSettingSaysHttpAndNothingElse) {
  const struct {
    const char* setting;
    const char* expected;
  } cases[] = {
      {"api.example.org", "https://api.example.org/index.php/uploadphoto/flickr"},
      {"https://api.example.org/v2", "https://api.example.org/v2/index.php/uploadphoto/flickr"},
      {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/index.php/uploadphoto/flickr"},
      {"ftp://api.example.org/", ""},
      {"file:///etc/", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    ShareApiConfig config;
    config.internationalUrl = QString::fromLatin1(c.setting);
    setShareApiConfig(config);
    EXPECT_EQ(uploadPhotoUrl(ApiFlickr).toEncoded().toStdString(), c.expected) << c.setting;
  }
  // The configuration is shared by the whole program, so it is emptied for the tests that run
  // after this one.
  setShareApiConfig({});
}

TEST(ShareApiConfigFile, ReadsTheApiGroup) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("share.cfg"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
  // The stream is a temporary: its destructor flushes the text into the file at the end of this
  // statement, before close() and the load.
  QTextStream(&file) << "; comment\n[Api]\nInternationalUrl=https://a.example/\n"
                        "ChineseMarketUrl = http://b.example:81/x/\nApplicationKey=9876zyxw\n"
                        "LoginHosts=flickr.com, Login.Example.net\n";
  file.close();
  const ShareApiConfig config = loadShareApiConfig(path);
  EXPECT_EQ(config.internationalUrl, QStringLiteral("https://a.example/"));
  EXPECT_EQ(config.chineseMarketUrl, QStringLiteral("http://b.example:81/x/"));
  EXPECT_EQ(config.applicationKey, QStringLiteral("9876zyxw"));
  // The list is split at commas, trimmed and put in lower case, so " Login.Example.net" becomes
  // "login.example.net".
  EXPECT_EQ(config.loginHosts, (QStringList{QStringLiteral("flickr.com"), QStringLiteral("login.example.net")}));

  const ShareApiConfig missing = loadShareApiConfig(folder.filePath(QStringLiteral("none.cfg")));
  EXPECT_TRUE(missing.internationalUrl.isEmpty() && missing.applicationKey.isEmpty());
}

TEST(ShareApiConfigFile, TheShippedFileNamesHttpsServicesAndAKey) {
  const ShareApiConfig config =
      loadShareApiConfig(QString::fromStdString(tarnwick::testing::programPath("config/share.cfg")));
  EXPECT_TRUE(config.internationalUrl.startsWith(QStringLiteral("https://")));
  EXPECT_TRUE(config.chineseMarketUrl.startsWith(QStringLiteral("https://")));
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]{4}[A-Za-z]{20}$"))
                  .match(config.applicationKey)
                  .hasMatch())
      << config.applicationKey.toStdString();
}

}  // namespace
}  // namespace tarnwick::share::testing
