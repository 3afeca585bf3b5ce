// What the web login makes of a finished page: which pages may end it, and what their text says.
#include "login_outcome.h"

#include <gtest/gtest.h>

#include "share_api_config.h"
#include "share_api_urls.h"

namespace tarnwick::share {
namespace {

// Installs a configuration with one service address and two login hosts for each test. TearDown
// puts a default-constructed one back, so that these addresses do not reach later tests.
class LoginOutcomeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ShareApiConfig config;
    // The explicit port and the path let the cases tell apart what must match: the port does, the
    // path does not.
    config.internationalUrl = QStringLiteral("https://api.example.org:8443/intl/");
    // One bare domain and one subdomain, so that the cases can show that subdomains of a listed
    // host are let in while the parent of a listed host is not.
    config.loginHosts = QStringList{QStringLiteral("flickr.com"), QStringLiteral("login.example.net")};
    setShareApiConfig(config);
  }
  void TearDown() override { setShareApiConfig({}); }
};

// The page is judged first: with another scheme, host or port even a success text stays Pending,
// and so it does on a login host. On the service's own page the text must be a JSON object with a
// "result" key, in any case of letters, or it stays Pending too. The string "1" means success,
// while "0" and the number 1 are refused; success without a token gives NoToken.
TEST_F(LoginOutcomeTest, OnlyTheServicesOwnHttpsPagesEndTheLogin) {
  using K = LoginOutcome::Kind;
  const QString success = QStringLiteral(R"({"result":"1","token":"abcd"})");
  const struct {
    const char* page;
    QString text;
    K kind;
    // The token is expected as its raw JSON text: a string keeps its quotes and escapes, and 12345
    // stays bare.
    QString token;
  } cases[] = {
      {"https://api.example.org:8443/intl/done", success, K::Token, "\"abcd\""},
      {"https://API.example.org:8443/other/path?x=1", success, K::Token, "\"abcd\""},
      {"https://api.example.org:8443/done", R"({"result":"1","token":12345})", K::Token, "12345"},
      {"https://api.example.org:8443/done", R"({"RESULT":"1","Token":"a\"b"})", K::Token, R"("a\"b")"},
      {"https://api.example.org:8443/done", " {\"result\":\"1\",\"token\":\"x\"}\n", K::Token, "\"x\""},
      {"https://api.example.org:8443/done", R"({"result":"0"})", K::Refused, ""},
      {"https://api.example.org:8443/done", R"({"result":1,"token":"abcd"})", K::Refused, ""},
      {"https://api.example.org:8443/done", R"({"result":"1"})", K::NoToken, ""},
      {"https://api.example.org:8443/done", "Welcome, please log in", K::Pending, ""},
      {"https://api.example.org:8443/done", R"({"token":"abcd"})", K::Pending, ""},
      {"https://api.example.org:8443/done", R"(["result"])", K::Pending, ""},
      {"http://api.example.org:8443/done", success, K::Pending, ""},
      {"https://api.example.org/done", success, K::Pending, ""},
      {"https://evil.example.org:8443/done", success, K::Pending, ""},
      {"https://www.flickr.com/done", success, K::Pending, ""},
  };
  for (const auto& c : cases) {
    const LoginOutcome outcome = judgeLoginPage(QUrl(QString::fromLatin1(c.page)), c.text);
    EXPECT_EQ(outcome.kind, c.kind) << c.page << " " << c.text.toStdString();
    EXPECT_EQ(outcome.token, c.token) << c.page << " " << c.text.toStdString();
  }
}

// A login host matches by whole labels, so a name that merely ends in the same letters, or that
// continues after the host, is turned away. Login hosts are accepted on the default HTTPS port,
// the service on its configured port 8443 alone.
TEST_F(LoginOutcomeTest, TheLoginShowsOnlyHttpsPagesOfTheServiceAndTheLoginHosts) {
  const struct {
    const char* page;
    bool allowed;
  } cases[] = {
      {"https://api.example.org:8443/anything", true},
      {"https://flickr.com/signin", true},
      {"https://www.flickr.com/signin", true},
      {"https://login.example.net/", true},
      {"http://www.flickr.com/signin", false},
      {"https://www.flickr.com:8443/", false},
      {"https://notflickr.com/", false},
      {"https://flickr.com.evil.org/", false},
      {"https://example.net/", false},
      {"https://api.example.org/", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(isAllowedLoginPage(QUrl(QString::fromLatin1(c.page))), c.allowed) << c.page;
}

}  // namespace
}  // namespace tarnwick::share
