/*
 * Serves prepared HTTP answers on a loopback port, with one thread accepting clients and one more
 * for each connection. A connection's thread reads the request up to its blank line, records it,
 * then sends the answer registered for the path or, for a stalled path, holds the connection open.
 * The callers' threads and the connection threads share the answer tables and request records
 * under one mutex. Answers have to be registered before the request that needs them arrives.
 */
#include "local_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace tarnwick::testing {

LocalHttpServer::LocalHttpServer() {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port is still 0 here, so the kernel picks a free one; getsockname reads it back for url().
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, 16) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("cannot listen on 127.0.0.1");
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { acceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // Stalled connections wait for this; without it their threads could not be joined. The acceptor
  // is joined before the connections because it is the one that adds to connections_.
  stopped_.notify_all();
  shutdown(listener_, SHUT_RDWR);
  acceptor_.join();
  for (std::thread& connection : connections_) connection.join();
  close(listener_);
}

std::string LocalHttpServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalHttpServer::answer(const std::string& path, const std::string& response) {
  std::lock_guard lock(mutex_);
  responses_[path] = std::make_shared<const std::string>(response);
}

// Prefixes are tried in the order they were added, so on an overlap the first one wins.
void LocalHttpServer::answerUnder(const std::string& prefix, const std::string& response) {
  std::lock_guard lock(mutex_);
  prefixResponses_.emplace_back(prefix, std::make_shared<const std::string>(response));
}

void LocalHttpServer::stall(const std::string& path) {
  std::lock_guard lock(mutex_);
  stalled_.insert(path);
}

std::vector<std::string> LocalHttpServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<std::string> LocalHttpServer::requestTexts() const {
  std::lock_guard lock(mutex_);
  return requestTexts_;
}

std::string LocalHttpServer::chunked(const std::string& body, std::size_t chunkSize, const std::string& trailer) {
  std::string answer = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
  char size[32];
  for (std::size_t pos = 0; pos < body.size(); pos += chunkSize) {
    const std::string chunk = body.substr(pos, chunkSize);
    // Sizes are hexadecimal and the last chunk takes the rest: 20 bytes with chunkSize 8 go out as
    // 8, 8 and 4.
    std::snprintf(size, sizeof size, "%zx\r\n", chunk.size());
    answer += size + chunk + "\r\n";
  }
  return answer + "0\r\n" + trailer + "\r\n";
}

std::string LocalHttpServer::ok(const std::string& body) {
  return "HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\n\r\n" + body;
}

void LocalHttpServer::acceptLoop() {
  for (;;) {
    pollfd p{listener_, POLLIN, 0};
    poll(&p, 1, 100);
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
    }
    if (!(p.revents & POLLIN)) continue;
    const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    std::lock_guard lock(mutex_);
    connections_.emplace_back([this, client] { serve(client); });
  }
}

void LocalHttpServer::serve(int client) {
  std::string request;
  char buffer[1024];
  while (request.find("\r\n\r\n") == std::string::npos) {
    const ssize_t got = recv(client, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    request.append(buffer, std::size_t(got));
  }
  // "GET <path> HTTP/1.1"
  const std::size_t start = request.find(' ') + 1;
  // For "GET /a HTTP/1.1" start is 4 and the path runs to the next space. With no space at all,
  // npos + 1 wraps to 0 and the whole text is taken as the path.
  const std::string path = request.substr(start, request.find(' ', start) - start);
  std::unique_lock lock(mutex_);
  requests_.push_back(path);
  requestTexts_.push_back(request);
  if (stalled_.count(path)) {
    stopped_.wait(lock, [this] { return stopping_; });
  } else {
    const auto found = responses_.find(path);
    std::shared_ptr<const std::string> response = found != responses_.end() ? found->second : nullptr;
    for (const auto& [prefix, shared] : prefixResponses_)
      if (!response && path.compare(0, prefix.size(), prefix) == 0) response = shared;
    if (!response) response = std::make_shared<const std::string>("HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n");
    // Unlocked before sending, so a slow client does not hold up the other connections; the shared
    // pointer keeps the bytes alive even if answer() replaces them meanwhile.
    lock.unlock();
    // MSG_NOSIGNAL: a client that hangs up early must not end the test program with SIGPIPE.
    send(client, response->data(), response->size(), MSG_NOSIGNAL);
  }
  close(client);
}

}  // namespace tarnwick::testing
