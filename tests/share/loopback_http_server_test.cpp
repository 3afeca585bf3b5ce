// The loopback server that the web tests stand on: routes, kept-alive connections, waiting.
#include "support/loopback_http_server.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace tarnwick::testing {
namespace {

// Write callback for libcurl. The data has no closing null, so its length is size * count;
// returning any other number would make libcurl abort the transfer.
size_t keep(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

TEST(LoopbackHttpServer, RoutesAnswerEveryRequestOnOneConnectionAndQueuedRepliesComeFirst) {
  // libcurl takes proxies from the environment; this exempts the loopback address.
  setenv("no_proxy", "127.0.0.1", 1);
  LoopbackHttpServer server;
  server.setRoute("/login", {200, "http://127.0.0.1/page", {{"Content-Type", "text/plain"}}});
  // Used up by the first request, which gets 201; the second asks for the same path and falls
  // through to the route's 200.
  server.queueReply({201, "first"});
  // One handle serves all four requests, because libcurl keeps the open connection with the
  // handle.
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, keep);
  const struct {
    std::string target;
    long status;
    std::string body;
  } cases[] = {{"login?a=1", 201, "first"},
               {"login?a=2", 200, "http://127.0.0.1/page"},
               {"login", 200, "http://127.0.0.1/page"},
               {"other", 404, ""}};
  for (const auto& c : cases) {
    const std::string url = server.baseUrl() + c.target;
    std::string body;
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &body);
    ASSERT_EQ(curl_easy_perform(curl.get()), CURLE_OK);
    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    EXPECT_EQ(status, c.status) << c.target;
    EXPECT_EQ(body, c.body) << c.target;
  }
  // Counts the new connections the last transfer had to open, so 0 means that it reused one.
  long connections = 0;
  curl_easy_getinfo(curl.get(), CURLINFO_NUM_CONNECTS, &connections);
  EXPECT_EQ(connections, 0) << "the last request should reuse the open connection";

  EXPECT_TRUE(server.waitForRequests(4, std::chrono::seconds(5)));
  // No fifth request is sent, so this wait must run out and return false.
  EXPECT_FALSE(server.waitForRequests(5, std::chrono::milliseconds(50)));
  const auto requests = server.requests();
  // Index 1 is the second request, its target split at the question mark, which belongs to neither
  // half.
  EXPECT_EQ(requests[1].path, "/login");
  EXPECT_EQ(requests[1].query, "a=2");
  EXPECT_EQ(requests[1].method, "GET");
}

}  // namespace
}  // namespace tarnwick::testing
