/*
 * Serves HTTP/1.1 on a free loopback port, over plain TCP or TLS, and keeps the requests it
 * received. One thread accepts connections and starts a thread for each, which reads a head, picks
 * the reply, reads the body at that reply's pace, records the request and then answers. A mutex
 * guards the replies, the recorded requests and the count of failed handshakes, and the waiting
 * calls sleep on one condition variable. Waits for incoming data are cut into short ones, so that
 * the threads notice stopping_ and the destructor can join them.
 */
#include "support/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>

namespace tarnwick::testing {
namespace {

// The longest single wait for data, and so roughly the time a waiting thread takes to notice that
// the server stops.
constexpr int kPollMilliseconds = 20;
constexpr std::size_t kReadChunk = 16384;

// Waits `time`, or less when the server stops; false when it stops.
bool pause(std::chrono::milliseconds time, const std::atomic<bool>& stopping) {
  using Clock = std::chrono::steady_clock;
  // The end is fixed once, so late wake-ups do not add up. A pause of 50 ms sleeps about 20, 20
  // and 10 ms, with a look at stopping before each.
  const Clock::time_point end = Clock::now() + time;
  for (Clock::time_point now = Clock::now(); !stopping && now < end; now = Clock::now())
    std::this_thread::sleep_for(std::min<Clock::duration>(std::chrono::milliseconds(kPollMilliseconds), end - now));
  return !stopping;
}

bool equalIgnoringCase(const std::string& a, const std::string& b) {
  // The sizes come first because std::equal reads as many characters from b as a has. The casts
  // are needed because tolower is undefined for most negative values, which a plain char can have.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// One accepted connection, over plain TCP or TLS.
class Transport {
 public:
  // Takes over the SSL object, which the destructor frees, but not the socket, which serve closes.
  // A copy would free the SSL object twice.
  Transport(int socket, SSL* ssl) : socket_(socket), ssl_(ssl) {}
  ~Transport() {
    if (ssl_) SSL_free(ssl_);
  }
  Transport(const Transport&) = delete;
  Transport& operator=(const Transport&) = delete;

  // The TLS handshake; true at once for plain TCP.
  bool handshake(const std::atomic<bool>& stopping) {
    if (!ssl_) return true;
    while (!stopping) {
      // The socket's receive time-out makes this call return now and then without a result; the
      // loop then looks at stopping and continues the same handshake.
      const int result = SSL_accept(ssl_);
      if (result == 1) return true;
      if (!retry(result)) return false;
    }
    return false;
  }

  // Bytes read into `buffer`; 0 when the connection ended, -1 when nothing came in time.
  ssize_t receive(char* buffer, std::size_t size) {
    // TLS may hold decrypted bytes from an earlier read. poll sees only the socket and would
    // report nothing, so it is skipped while such bytes are pending.
    if (!ssl_ || SSL_pending(ssl_) == 0) {
      pollfd entry{socket_, POLLIN, 0};
      const int ready = ::poll(&entry, 1, kPollMilliseconds);
      if (ready < 0) return 0;
      if (ready == 0) return -1;
    }
    if (!ssl_) {
      const ssize_t n = ::recv(socket_, buffer, size, 0);
      // An error counts as the end, like 0, because -1 would tell the caller to try again.
      return n > 0 ? n : 0;
    }
    const int n = SSL_read(ssl_, buffer, int(size));
    if (n > 0) return n;
    // The socket can be readable with just a part of a TLS record; SSL_read then runs out of time,
    // which is no end of the connection.
    return retry(n) ? -1 : 0;
  }

  bool sendAll(const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
      // A call may take part of the data, so the next one goes on at sent. For plain TCP,
      // MSG_NOSIGNAL makes a closed peer an error instead of a SIGPIPE that would end the process.
      const ssize_t n = ssl_ ? SSL_write(ssl_, data.data() + sent, int(data.size() - sent))
                             : ::send(socket_, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += std::size_t(n);
    }
    return true;
  }

 private:
  // True when a TLS call only ran out of time (the socket's receive time-out) and may be retried.
  bool retry(int result) const {
    const int error = SSL_get_error(ssl_, result);
    return error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE;
  }

  int socket_;
  SSL* ssl_;
};

// Buffered reading from one connection that gives up when the peer closes or the server stops.
class ConnectionReader {
 public:
  ConnectionReader(Transport& transport, const std::atomic<bool>& stopping)
      : transport_(transport), stopping_(stopping) {}

  // Reads up to and including `delimiter`; false when the connection ended first.
  bool readUntil(const std::string& delimiter, std::string& out) {
    std::size_t found;
    // The whole buffer is searched after every read, so a delimiter split between two reads is
    // found. What follows it stays buffered for the next call, since a body can arrive together
    // with its head.
    while ((found = buffer_.find(delimiter)) == std::string::npos)
      if (!fill()) return false;
    out = buffer_.substr(0, found + delimiter.size());
    buffer_.erase(0, found + delimiter.size());
    return true;
  }

  // Takes at most `most` bytes from the connection at a time.
  bool readExactly(std::size_t count, std::string& out, std::size_t most = kReadChunk) {
    // Bytes left over from earlier reads are used first. A count of 0 succeeds at once with an
    // empty result.
    while (buffer_.size() < count)
      if (!fill(most)) return false;
    out = buffer_.substr(0, count);
    buffer_.erase(0, count);
    return true;
  }

  // Waits until the peer closes the connection or the server stops.
  void waitForEnd() {
    while (fill()) buffer_.clear();
  }

 private:
  // Returns true after adding at least one byte. A time-out leads back to the check of stopping_,
  // and the end of the connection gives false.
  bool fill(std::size_t most = kReadChunk) {
    while (!stopping_) {
      char chunk[kReadChunk];
      const ssize_t n = transport_.receive(chunk, std::min(most, sizeof chunk));
      if (n == 0) return false;
      if (n < 0) continue;
      buffer_.append(chunk, std::size_t(n));
      return true;
    }
    return false;
  }

  Transport& transport_;
  const std::atomic<bool>& stopping_;
  std::string buffer_;
};

// A chunk is a line with its size in hexadecimal, the data and a line end. For a size line of 1a,
// stoul stops at the carriage return and gives 26; 28 bytes are read, and the last two, the line
// end, are dropped. A size of 0 ends the body.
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

// Reads a request's head; false when the connection ended before a whole one arrived.
bool readHead(Transport& transport, ConnectionReader& reader, HttpRequest& request) {
  std::string head;
  if (!reader.readUntil("\r\n\r\n", head)) return false;
  std::size_t lineEnd = head.find("\r\n");
  const std::string requestLine = head.substr(0, lineEnd);
  const std::size_t firstSpace = requestLine.find(' ');
  const std::size_t secondSpace = requestLine.find(' ', firstSpace + 1);
  request.method = requestLine.substr(0, firstSpace);
  // In "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so the target is the 6 characters from 4
  // on; the path becomes "/a" and the query "b=1".
  request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
  const std::size_t question = request.target.find('?');
  request.path = request.target.substr(0, question);
  request.query = question == std::string::npos ? "" : request.target.substr(question + 1);
  // The head ends with an empty line, which starts at head.size() - 2; stopping there keeps it
  // from being taken for a header.
  for (std::size_t start = lineEnd + 2; start < head.size() - 2;) {
    lineEnd = head.find("\r\n", start);
    const std::string line = head.substr(start, lineEnd - start);
    const std::size_t colon = line.find(':');
    // A header without a value has no such position, and the check below makes it empty instead of
    // cutting past the end of the line.
    std::size_t valueStart = line.find_first_not_of(' ', colon + 1);
    request.headers.emplace_back(line.substr(0, colon),
                                 valueStart == std::string::npos ? "" : line.substr(valueStart));
    start = lineEnd + 2;
  }
  // A client that sent this header may hold its body back until the interim answer comes, so it
  // goes out before the body is read.
  return !equalIgnoringCase(request.header("Expect"), "100-continue") ||
         transport.sendAll("HTTP/1.1 100 Continue\r\n\r\n");
}

// Reads the body of a request whose head has come, paced as `pace` says; false when the connection
// ended first.
bool readBody(ConnectionReader& reader, const HttpReply::PacedRead& pace, const std::atomic<bool>& stopping,
              HttpRequest& request) {
  // A chunked body has no length in advance and is read without pacing.
  if (equalIgnoringCase(request.header("Transfer-Encoding"), "chunked"))
    return readChunkedBody(reader, request.body);
  const std::string declared = request.header("Content-Length");
  const std::size_t length = declared.empty() ? 0 : std::stoul(declared);
  const auto slowUntil = std::chrono::steady_clock::now() + pace.lasting;
  // The slow phase ends when its time is up or the body is complete, and the rest is read at full
  // speed. At 10 bytes a time, a body of 25 comes in pieces of 10, 10 and 5.
  while (pace.bytes > 0 && request.body.size() < length && std::chrono::steady_clock::now() < slowUntil) {
    std::string piece;
    // Passing pace.bytes as the last argument also limits what is taken from the connection, so
    // the rest waits there and not in the reader's buffer.
    if (!reader.readExactly(std::min(pace.bytes, length - request.body.size()), piece, pace.bytes) ||
        !pause(pace.every, stopping))
      return false;
    request.body += piece;
  }
  std::string rest;
  if (!reader.readExactly(length - request.body.size(), rest)) return false;
  request.body += rest;
  return true;
}

std::string reasonPhrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

bool sendReply(Transport& transport, const HttpReply& reply, const std::atomic<bool>& stopping) {
  std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " +
                     reasonPhrase(reply.status) + "\r\n";
  for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
  // A reply in one piece declares its length; several pieces go out chunked.
  if (reply.pieces <= 1)
    return transport.sendAll(head + "Content-Length: " + std::to_string(reply.body.size()) +
                               "\r\n\r\n" + reply.body);
  if (!transport.sendAll(head + "Transfer-Encoding: chunked\r\n\r\n")) return false;
  // Rounded up, so there are never more pieces than asked for: 10 bytes in 4 pieces give a step of
  // 3 and pieces of 3, 3, 3 and 1. There can be fewer, as 4 bytes in 3 pieces go out as 2 and 2.
  // An empty body skips the loop.
  const std::size_t step = (reply.body.size() + std::size_t(reply.pieces) - 1) / std::size_t(reply.pieces);
  for (std::size_t at = 0; at < reply.body.size(); at += step) {
    const std::string piece = reply.body.substr(at, step);
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
    // Apart in time, so that the client receives them as separate pieces.
    if (!transport.sendAll(size + piece + "\r\n") || !pause(reply.pieceInterval, stopping)) return false;
  }
  return transport.sendAll("0\r\n\r\n");
}

}  // namespace

// The first of several headers with the same name counts; a missing one reads as empty, like one
// without a value.
std::string HttpRequest::header(const std::string& name) const {
  for (const auto& [key, value] : headers)
    if (equalIgnoringCase(key, name)) return value;
  return {};
}

namespace {

// The caller owns the returned context and has to free it.
SSL_CTX* serverContext(const TlsIdentity& tls) {
  SSL_CTX* context = SSL_CTX_new(TLS_server_method());
  BIO* certificateText = BIO_new_mem_buf(tls.certificatePem.data(), int(tls.certificatePem.size()));
  BIO* keyText = BIO_new_mem_buf(tls.keyPem.data(), int(tls.keyPem.size()));
  X509* certificate = PEM_read_bio_X509(certificateText, nullptr, nullptr, nullptr);
  EVP_PKEY* key = PEM_read_bio_PrivateKey(keyText, nullptr, nullptr, nullptr);
  const bool ready = context && certificate && key && SSL_CTX_use_certificate(context, certificate) == 1 &&
                     SSL_CTX_use_PrivateKey(context, key) == 1;
  // The context holds references of its own to the certificate and the key, so these are released
  // after success as well as failure; the free functions accept null.
  X509_free(certificate);
  EVP_PKEY_free(key);
  BIO_free(certificateText);
  BIO_free(keyText);
  if (!ready) {
    SSL_CTX_free(context);
    throw std::runtime_error("the loopback test server cannot use its certificate");
  }
  return context;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() { listen(); }

LoopbackHttpServer::LoopbackHttpServer(const TlsIdentity& tls) : tls_(serverContext(tls)) { listen(); }

void LoopbackHttpServer::listen() {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;  // any free port
  socklen_t length = sizeof address;
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 16) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    // The destructor does not run when a constructor throws, so the socket and the context are
    // released here.
    if (listener_ >= 0) ::close(listener_);
    SSL_CTX_free(tls_);
    throw std::runtime_error("the loopback test server cannot listen");
  }
  port_ = ntohs(address.sin_port);
  // Started last, when the socket already listens and the port is known; a client can connect as
  // soon as the constructor returns.
  acceptor_ = std::thread([this] { acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  // The acceptor is joined before the connections because it is the thread that adds to
  // connections_. The listener and the TLS context are released after the threads that use them
  // have ended.
  stopping_ = true;
  acceptor_.join();
  for (std::thread& connection : connections_) connection.join();
  ::close(listener_);
  SSL_CTX_free(tls_);
}

std::string LoopbackHttpServer::baseUrl() const {
  return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_) + "/";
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
  // Returns a copy, so the caller can go through it while connections record more.
  return requests_;
}

bool LoopbackHttpServer::waitForRequests(std::size_t count,
                                         std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  // Counts from the server's start, so requests recorded before the call count too. A wake-up
  // caused by a failed handshake just checks the condition again.
  return arrived_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

bool LoopbackHttpServer::waitForFailedHandshakes(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return arrived_.wait_for(lock, timeout, [&] { return failedHandshakes_ >= count; });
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
  // Blocking TLS reads wake up now and then to see whether the server stops.
  const timeval wake{0, kPollMilliseconds * 1000};
  ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &wake, sizeof wake);
  SSL* ssl = tls_ ? SSL_new(tls_) : nullptr;
  if (ssl) SSL_set_fd(ssl, connection);
  Transport transport(connection, ssl);
  if (!transport.handshake(stopping_)) {
    ::close(connection);
    if (!ssl) return;
    {
      std::lock_guard lock(mutex_);
      ++failedHandshakes_;
    }
    arrived_.notify_all();
    return;
  }
  ConnectionReader reader(transport, stopping_);
  for (;;) {
    HttpRequest request;
    if (!readHead(transport, reader, request)) break;
    // The reply is chosen after the head because it sets the pace for the body. A queued reply is
    // therefore used up even when the body never arrives whole, while such a request is not
    // recorded.
    const HttpReply reply = replyFor(request);
    if (!readBody(reader, reply.pacedRead, stopping_, request)) break;
    // Looked up now, because the next line moves the request away.
    const bool closeAfter = equalIgnoringCase(request.header("Connection"), "close");
    record(std::move(request));
    // The request is recorded but gets no answer; the connection stays open until the client
    // closes it or the server stops.
    if (reply.stall) {
      reader.waitForEnd();
      break;
    }
    // Without a wish to close, the loop goes on with the next request on the same connection.
    if (!pause(reply.delay, stopping_) || !sendReply(transport, reply, stopping_) || closeAfter) break;
  }
  ::close(connection);
}

HttpReply LoopbackHttpServer::replyFor(const HttpRequest& request) {
  std::lock_guard lock(mutex_);
  // Queued replies come before routes, in the order they were added and whatever the path; each is
  // used once, while a route answers again and again.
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
    // The lock ends before the notification, so a woken thread need not wait for it.
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(request));
  }
  arrived_.notify_all();
}

}  // namespace tarnwick::testing
