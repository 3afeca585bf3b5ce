#include "support/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>

namespace tarnwick::testing {
namespace {

constexpr int kPollMilliseconds = 20;

bool equalIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool sendAll(int socket, const std::string& data) {
  std::size_t sent = 0;
  while (sent < data.size()) {
    const ssize_t n = ::send(socket, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += std::size_t(n);
  }
  return true;
}

// Buffered reading from one connection that gives up when the peer closes or the server stops.
class ConnectionReader {
 public:
  ConnectionReader(int socket, const std::atomic<bool>& stopping)
      : socket_(socket), stopping_(stopping) {}

  // Reads up to and including `delimiter`; false when the connection ended first.
  bool readUntil(const std::string& delimiter, std::string& out) {
    std::size_t found;
    while ((found = buffer_.find(delimiter)) == std::string::npos)
      if (!fill()) return false;
    out = buffer_.substr(0, found + delimiter.size());
    buffer_.erase(0, found + delimiter.size());
    return true;
  }

  bool readExactly(std::size_t count, std::string& out) {
    while (buffer_.size() < count)
      if (!fill()) return false;
    out = buffer_.substr(0, count);
    buffer_.erase(0, count);
    return true;
  }

  // Waits until the peer closes the connection or the server stops.
  void waitForEnd() {
    while (fill()) buffer_.clear();
  }

 private:
  bool fill() {
    while (!stopping_) {
      pollfd entry{socket_, POLLIN, 0};
      const int ready = ::poll(&entry, 1, kPollMilliseconds);
      if (ready < 0) return false;
      if (ready == 0) continue;
      char chunk[16384];
      const ssize_t n = ::recv(socket_, chunk, sizeof chunk, 0);
      if (n <= 0) return false;
      buffer_.append(chunk, std::size_t(n));
      return true;
    }
    return false;
  }

  int socket_;
  const std::atomic<bool>& stopping_;
  std::string buffer_;
};

bool readChunkedBody(ConnectionReader& reader, std::string& body) {
  for (;;) {
    std::string sizeLine;
    if (!reader.readUntil("\r\n", sizeLine)) return false;
    const std::size_t size = std::stoul(sizeLine, nullptr, 16);
    std::string data;
    if (!reader.readExactly(size + 2, data)) return false;
    if (size == 0) return true;  // no trailers are expected from the clients under test
    body += data.substr(0, size);
  }
}

// Reads one request; false when the connection ended before a whole one arrived.
bool readRequest(int socket, ConnectionReader& reader, HttpRequest& request) {
  std::string head;
  if (!reader.readUntil("\r\n\r\n", head)) return false;
  std::size_t lineEnd = head.find("\r\n");
  const std::string requestLine = head.substr(0, lineEnd);
  const std::size_t firstSpace = requestLine.find(' ');
  const std::size_t secondSpace = requestLine.find(' ', firstSpace + 1);
  request.method = requestLine.substr(0, firstSpace);
  request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
  const std::size_t question = request.target.find('?');
  request.path = request.target.substr(0, question);
  request.query = question == std::string::npos ? "" : request.target.substr(question + 1);
  for (std::size_t start = lineEnd + 2; start < head.size() - 2;) {
    lineEnd = head.find("\r\n", start);
    const std::string line = head.substr(start, lineEnd - start);
    const std::size_t colon = line.find(':');
    std::size_t valueStart = line.find_first_not_of(' ', colon + 1);
    request.headers.emplace_back(line.substr(0, colon),
                                 valueStart == std::string::npos ? "" : line.substr(valueStart));
    start = lineEnd + 2;
  }
  if (equalIgnoringCase(request.header("Expect"), "100-continue") &&
      !sendAll(socket, "HTTP/1.1 100 Continue\r\n\r\n"))
    return false;
  if (equalIgnoringCase(request.header("Transfer-Encoding"), "chunked"))
    return readChunkedBody(reader, request.body);
  const std::string length = request.header("Content-Length");
  return length.empty() || reader.readExactly(std::stoul(length), request.body);
}

std::string reasonPhrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

bool sendReply(int socket, const HttpReply& reply) {
  std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " +
                     reasonPhrase(reply.status) + "\r\n";
  for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
  if (reply.pieces <= 1)
    return sendAll(socket, head + "Content-Length: " + std::to_string(reply.body.size()) +
                               "\r\n\r\n" + reply.body);
  if (!sendAll(socket, head + "Transfer-Encoding: chunked\r\n\r\n")) return false;
  const std::size_t step = (reply.body.size() + std::size_t(reply.pieces) - 1) / std::size_t(reply.pieces);
  for (std::size_t at = 0; at < reply.body.size(); at += step) {
    const std::string piece = reply.body.substr(at, step);
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
    if (!sendAll(socket, size + piece + "\r\n")) return false;
    // Apart in time, so that the client receives them as separate pieces.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return sendAll(socket, "0\r\n\r\n");
}

}  // namespace

std::string HttpRequest::header(const std::string& name) const {
  for (const auto& [key, value] : headers)
    if (equalIgnoringCase(key, name)) return value;
  return {};
}

LoopbackHttpServer::LoopbackHttpServer() {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;  // any free port
  socklen_t length = sizeof address;
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 16) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (listener_ >= 0) ::close(listener_);
    throw std::runtime_error("the loopback test server cannot listen");
  }
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  stopping_ = true;
  acceptor_.join();
  for (std::thread& connection : connections_) connection.join();
  ::close(listener_);
}

std::string LoopbackHttpServer::baseUrl() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

void LoopbackHttpServer::queueReply(HttpReply reply) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(reply));
}

void LoopbackHttpServer::setRoute(const std::string& path, HttpReply reply) {
  std::lock_guard lock(mutex_);
  routes_[path] = std::move(reply);
}

std::vector<HttpRequest> LoopbackHttpServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

bool LoopbackHttpServer::waitForRequests(std::size_t count,
                                         std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return arrived_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

void LoopbackHttpServer::acceptLoop() {
  while (!stopping_) {
    pollfd entry{listener_, POLLIN, 0};
    if (::poll(&entry, 1, kPollMilliseconds) <= 0) continue;
    const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    const int on = 1;
    ::setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    connections_.emplace_back([this, connection] { serve(connection); });
  }
}

void LoopbackHttpServer::serve(int connection) {
  ConnectionReader reader(connection, stopping_);
  for (;;) {
    HttpRequest request;
    if (!readRequest(connection, reader, request)) break;
    const bool closeAfter = equalIgnoringCase(request.header("Connection"), "close");
    const HttpReply reply = replyFor(request);
    record(std::move(request));
    if (reply.stall) {
      reader.waitForEnd();
      break;
    }
    if (!sendReply(connection, reply) || closeAfter) break;
  }
  ::close(connection);
}

HttpReply LoopbackHttpServer::replyFor(const HttpRequest& request) {
  std::lock_guard lock(mutex_);
  if (!queue_.empty()) {
    HttpReply reply = std::move(queue_.front());
    queue_.erase(queue_.begin());
    return reply;
  }
  const auto route = routes_.find(request.path);
  if (route != routes_.end()) return route->second;
  HttpReply missing;
  missing.status = 404;
  return missing;
}

void LoopbackHttpServer::record(HttpRequest request) {
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(request));
  }
  arrived_.notify_all();
}

}  // namespace tarnwick::testing
