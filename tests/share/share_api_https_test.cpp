// The web API over HTTPS against the loopback server with a certificate authority of the test's
// own: a post reaches it only when that authority is trusted, and a post can be called off.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <thread>

#include "share_api_client.h"
#include "share_api_config.h"
#include "share_api_urls.h"
#include "support/loopback_http_server.h"
#include "support/test_certificates.h"
#include "support/wait_limits.h"

namespace tarnwick::share {
namespace {

using tarnwick::testing::HttpReply;
using tarnwick::testing::LoopbackHttpServer;

// Makes certificates for each test, stores the authority's in a temporary file and starts a server
// that identifies itself with the matching pair. The tests then choose through configure() whether
// the client knows that authority.
class HttpsPostsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without its
    // folder, authority file and server.
    ASSERT_TRUE(folder.isValid());
    setenv("no_proxy", "127.0.0.1", 1);
    const tarnwick::testing::TestCertificates certificates = tarnwick::testing::makeTestCertificates();
    authorityFile = folder.filePath(QStringLiteral("authority.pem"));
    ASSERT_TRUE(tarnwick::testing::writeTextFile(authorityFile.toStdString(), certificates.authorityPem));
    server = std::make_unique<LoopbackHttpServer>(
        tarnwick::testing::TlsIdentity{certificates.serverPem, certificates.serverKeyPem});
  }
  void TearDown() override { setShareApiConfig({}); }

  void configure(bool trustTheAuthority) {
    ShareApiConfig config;
    config.internationalUrl = QString::fromStdString(server->baseUrl() + "intl/");
    config.applicationKey = QStringLiteral("1234abcdefghijklmnopqrst");
    // Left out, the field keeps its default and the client has no reason to accept the test's own
    // authority.
    if (trustTheAuthority) config.caCertificatesFile = authorityFile;
    setShareApiConfig(config);
  }

  QTemporaryDir folder;
  QString authorityFile;
  // A pointer because the server can be built only once SetUp has the certificates.
  std::unique_ptr<LoopbackHttpServer> server;
};

TEST_F(HttpsPostsTest, APostGoesThroughOnlyWhenTheServersAuthorityIsTrusted) {
  // Makes sure the server really speaks HTTPS, without which the refusal below would prove nothing
  // about certificates.
  ASSERT_EQ(server->baseUrl().rfind("https://127.0.0.1:", 0), 0u);
  server->setRoute("/intl/index.php/creatalbum/flickr", {200, R"({"result":"1","album_id":"7"})"});

  configure(false);
  std::string refused;
  EXPECT_EQ(apiCreateAlbum(ApiFlickr, "\"tok\"", "Summer", "", refused), 0);
  EXPECT_EQ(refused, kFailedReply);
  // The handshake fails before any HTTP data is sent, so the server sees no request, just a failed
  // handshake. It may note that after the client has given up, hence the wait.
  EXPECT_TRUE(server->requests().empty());
  EXPECT_TRUE(server->waitForFailedHandshakes(1, std::chrono::milliseconds(tarnwick::testing::waitLimitMs(10000))));

  configure(true);
  std::string reply;
  EXPECT_EQ(apiCreateAlbum(ApiFlickr, "\"tok\"", "Summer", "", reply), 1);
  EXPECT_EQ(reply, R"({"result":"1","album_id":"7"})");
  // Exactly one request: the refused post has added none.
  ASSERT_EQ(server->requests().size(), 1u);
  EXPECT_EQ(server->requests().front().path, "/intl/index.php/creatalbum/flickr");
}

TEST_F(HttpsPostsTest, APostOnAThreadEndsAsFailedOnceItIsCalledOff) {
  configure(true);
  // Leaves the request unanswered, so the post is still under way when it is called off.
  HttpReply stall;
  stall.stall = true;
  server->queueReply(stall);
  std::atomic<bool> cancel = false;
  std::string reply;
  // Neither of the two results the call gives in these tests, so a value left unwritten would fail
  // the check.
  int result = -1;
  std::thread poster([&] {
    setPostCancelFlag(&cancel);
    result = apiCreateAlbum(ApiFacebook, "t", "a", "", reply);
    // The flag is a local of this test, so the pointer to it is cleared once the post is over.
    setPostCancelFlag(nullptr);
  });
  ASSERT_TRUE(server->waitForRequests(1, std::chrono::milliseconds(tarnwick::testing::waitLimitMs(10000))));
  // Set after the request has arrived, so that a running post is stopped and not one that has yet
  // to begin.
  cancel = true;
  // result and reply are plain variables written by the other thread; they may be read only after
  // the join.
  poster.join();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(reply, kFailedReply);
}

}  // namespace
}  // namespace tarnwick::share
