#pragma once
// A web server on 127.0.0.1 for tests: answers each path with prepared bytes, 404 otherwise, or
// reads the request and then says nothing until it is destroyed.
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace tarnwick::testing {

class LocalHttpServer {
 public:
  LocalHttpServer();
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  // "http://127.0.0.1:<port>" followed by `path`.
  std::string url(const std::string& path) const;
  // The whole answer to a GET of `path`, status line and headers included.
  void answer(const std::string& path, const std::string& response);
  // The whole answer to a GET of any path that starts with `prefix` and has no answer of its own;
  // one copy serves them all, however many and however large.
  void answerUnder(const std::string& prefix, const std::string& response);
  // A GET of `path` is read and never answered.
  void stall(const std::string& path);
  // The paths asked for, in order.
  std::vector<std::string> requests() const;
  // The requests' texts as received, in order.
  std::vector<std::string> requestTexts() const;

  // A status-200 answer with a Content-Length.
  static std::string ok(const std::string& body);
  // A status-200 answer sent in chunks of `chunkSize` bytes, the last one shorter, then `trailer`
  // (header lines, each ending with CRLF) before the blank line.
  static std::string chunked(const std::string& body, std::size_t chunkSize, const std::string& trailer = "");

 private:
  void acceptLoop();
  void serve(int client);

  int listener_ = -1;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable stopped_;
  bool stopping_ = false;
  std::map<std::string, std::shared_ptr<const std::string>> responses_;
  std::vector<std::pair<std::string, std::shared_ptr<const std::string>>> prefixResponses_;
  std::set<std::string> stalled_;
  std::vector<std::string> requests_;
  std::vector<std::string> requestTexts_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

}  // namespace tarnwick::testing
