#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests of web clients: it listens on a free port,
// answers with scripted replies and records every request, over plain HTTP or HTTPS. Each
// connection is served on a thread of its own, so that a client that blocks its caller's thread
// can be tested from it.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;

namespace tarnwick::testing {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method;
  std::string target;  // as sent: path and query
  std::string path;    // before '?'
  std::string query;   // after '?', still encoded
  HttpHeaders headers;
  std::string body;    // decoded when it came chunked

  // The first header of this name (ignoring case), empty when absent.
  std::string header(const std::string& name) const;
};

struct HttpReply {
  int status = 200;
  std::string body;
  HttpHeaders headers;  // Content-Length or Transfer-Encoding are added
  // Above 1 the body goes chunked, in this many pieces written `pieceInterval` apart.
  int pieces = 1;
  // Never answer: the connection is held open until the client gives up or the server stops.
  bool stall = false;
  std::chrono::milliseconds pieceInterval{2};
  // The reply starts this long after the request's body has been read.
  std::chrono::milliseconds delay{0};
  // How the request's body (of a declared length) is read before this reply: `bytes` at a time,
  // `every` apart, for `lasting`, then the rest as it comes. With 0 bytes, all as it comes.
  struct PacedRead {
    std::size_t bytes = 0;
    std::chrono::milliseconds every{0};
    std::chrono::milliseconds lasting{0};
  } pacedRead;
};

// The certificate and key an HTTPS server presents (PEM text), as makeTestCertificates gives them.
struct TlsIdentity {
  std::string certificatePem;
  std::string keyPem;
};

class LoopbackHttpServer {
 public:
  LoopbackHttpServer();  // plain HTTP; listening when constructed
  explicit LoopbackHttpServer(const TlsIdentity& tls);  // HTTPS with this identity
  ~LoopbackHttpServer();  // stops, also while a reply stalls
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  std::uint16_t port() const { return port_; }
  // "http://127.0.0.1:<port>/", or https:// for an HTTPS server
  std::string baseUrl() const;
  // Waits until `count` connections have failed their TLS handshake (the client refused the
  // certificate, for one); false when the time ran out first.
  bool waitForFailedHandshakes(std::size_t count, std::chrono::milliseconds timeout) const;

  // A reply for the next request, whatever its path; queued replies are used in order. A request
  // takes its reply once its head has come.
  void queueReply(HttpReply reply);
  // The reply for every request on this path when no queued reply is left.
  void setRoute(const std::string& path, HttpReply reply);
  // Without a queued reply or a route the answer is 404 with an empty body.

  std::vector<HttpRequest> requests() const;
  // Waits until `count` requests have arrived; false when the time ran out first.
  bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;

 private:
  void listen();
  void acceptLoop();
  void serve(int connection);
  HttpReply replyFor(const HttpRequest& request);
  void record(HttpRequest request);

  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::thread acceptor_;
  std::vector<std::thread> connections_;  // touched only by the accepting thread and ~
  mutable std::mutex mutex_;
  mutable std::condition_variable arrived_;
  std::vector<HttpReply> queue_;
  std::map<std::string, HttpReply> routes_;
  std::vector<HttpRequest> requests_;
  std::atomic<bool> stopping_ = false;
  std::size_t failedHandshakes_ = 0;
  SSL_CTX* tls_ = nullptr;  // null for plain HTTP
};

}  // namespace tarnwick::testing
