/*
 * Fetches one URL over a fresh non-blocking TCP socket: the URL is split, the host connected, the
 * request sent, and the answer gathered until the server closes the connection. Only then is the
 * whole text checked for status and framing and its body taken out. Waits go through poll with a
 * time budget that shrinks as time is spent, and a failure is returned as a result code after an
 * opened socket has been closed.
 */
#include "http_get.h"

#include "chunked_body.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace tarnwick::update {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr std::size_t kMaxHost = 1023;
constexpr std::size_t kMaxPath = 2047;
// What an answer may hold besides its body: status line, headers and, when chunked, the chunks' framing.
constexpr std::size_t kMaxFraming = 64 * 1024;

milliseconds since(Clock::time_point start) {
  return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

// Waits for `events` on `fd` for at most `budget`: the poll result.
int waitFor(int fd, short events, milliseconds budget) {
  pollfd p{fd, events, 0};
  int ready;
  do {
    // A negative timeout would make poll wait without end, so a budget below zero counts as zero.
    ready = poll(&p, 1, int(std::max<milliseconds::rep>(0, budget.count())));
  } while (ready < 0 && errno == EINTR);
  return ready;
}

bool isDigits(const std::string& text) {
  // The character is taken as unsigned because isdigit is undefined for negative values other than
  // EOF.
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// The value of header `name` (lower case) among `headers`, if present.
std::optional<std::string> header(const std::string& headers, const std::string& name) {
  // Starts at the first line break, which skips the status line. The last header has no line break
  // after it, so its end is npos, which also ends the loop.
  std::size_t pos = headers.find('\n');
  while (pos != std::string::npos && pos + 1 < headers.size()) {
    const std::size_t end = headers.find('\n', pos + 1);
    std::string line = headers.substr(pos + 1, end == std::string::npos ? std::string::npos : end - pos - 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t colon = line.find(':');
    if (colon != std::string::npos && lowered(line.substr(0, colon)) == name) {
      const std::size_t start = line.find_first_not_of(" \t", colon + 1);
      // A header with a blank value gives an empty string, not nothing, so an empty Content-Length
      // is still seen and refused.
      return start == std::string::npos ? std::string() : line.substr(start);
    }
    pos = end;
  }
  return std::nullopt;
}

}  // namespace

std::optional<UrlParts> splitUrl(const std::string& url) {
  const std::string scheme = "http://";
  if (url.compare(0, scheme.size(), scheme) != 0) return std::nullopt;
  const std::size_t slash = url.find('/', scheme.size());
  if (slash == std::string::npos) return std::nullopt;
  std::string host = url.substr(scheme.size(), slash - scheme.size());
  // The host goes into the request's Host line: no blanks or control characters.
  if (host.empty() || host.size() > kMaxHost ||
      std::any_of(host.begin(), host.end(), [](unsigned char c) { return c <= ' ' || c == 0x7F; }))
    return std::nullopt;
  const std::size_t pathEnd = url.find_first_of(" \t\r\n\v\f", slash);
  // Without a blank, pathEnd is npos; the difference is then still huge and the minimum picks
  // kMaxPath.
  std::string path = url.substr(slash, std::min(pathEnd - slash, kMaxPath));
  std::string port = "80";
  if (const std::size_t colon = host.find(':'); colon != std::string::npos) {
    port = host.substr(colon + 1);
    host.resize(colon);
    // The length is tested before stoi, which therefore sees at most five digits and cannot
    // overflow: 99999 converts and then fails the range test.
    if (host.empty() || !isDigits(port) || port.size() > 5 || std::stoi(port) < 1 || std::stoi(port) > 65535)
      return std::nullopt;
  }
  return UrlParts{host, port, path};
}

int connectWithTimeout(const std::string& host, const std::string& port, milliseconds& budget, int& socketFd) {
  // Non-blocking, so that connect returns at once and the wait for it can be limited by poll.
  socketFd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (socketFd < 0) return kHttpSocketFailed;
  // After a failure the caller has no descriptor to close; after success it owns the socket.
  const auto fail = [&socketFd](int code) {
    close(socketFd);
    socketFd = -1;
    return code;
  };
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(std::uint16_t(std::stoi(port)));
  const bool dotted = host.find_first_not_of("0123456789.") == std::string::npos;
  if (dotted) {
    if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) return fail(kHttpNoAddress);
  } else {
    addrinfo hints{};
    // Asking for IPv4 only is what makes the cast of the found address to sockaddr_in valid.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return fail(kHttpNoAddress);
    address.sin_addr = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
  }
  if (connect(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return kHttpOk;
  if (errno != EINPROGRESS) return fail(kHttpConnectFailed);
  const Clock::time_point start = Clock::now();
  const int ready = waitFor(socketFd, POLLOUT, budget);
  if (ready < 0) return fail(kHttpSocketFailed);
  if (ready == 0) return fail(kHttpNotConnected);
  const milliseconds spent = since(start);
  if (spent >= budget) return fail(kHttpBudgetSpent);
  // A socket also becomes writable when the connection attempt has failed; SO_ERROR tells the two
  // apart.
  int error = 0;
  socklen_t length = sizeof error;
  if (getsockopt(socketFd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return fail(kHttpConnectFailed);
  budget -= spent;
  return kHttpOk;
}

std::optional<std::string> responseBody(const std::string& response, std::size_t maxBody) {
  const std::size_t firstLine = response.find('\n');
  const std::string status = response.substr(0, firstLine);
  // "HTTP/1.x 200 ..."
  const std::size_t blank = status.find(' ');
  // For "HTTP/1.1 200 OK" the blank is at 8, the code at 9 to 11, and position 12 must not be a
  // digit, so 2000 is refused.
  if (status.compare(0, 5, "HTTP/") != 0 || blank == std::string::npos || status.compare(blank + 1, 3, "200") != 0 ||
      (status.size() > blank + 4 && std::isdigit(static_cast<unsigned char>(status[blank + 4]))))
    return std::nullopt;
  const std::size_t headersEnd = response.find("\r\n\r\n");
  if (headersEnd == std::string::npos) return std::string();
  const std::string headers = response.substr(0, headersEnd);
  const std::string_view framed = std::string_view(response).substr(headersEnd + 4);
  // Looked at before Content-Length, which is ignored for a chunked answer. An encoding other than
  // chunked or identity is refused.
  if (const auto encoding = header(headers, "transfer-encoding"); encoding && lowered(*encoding) != "identity")
    return lowered(*encoding) == "chunked" ? chunkedBody(framed, maxBody) : std::nullopt;
  // Compared as text, so no huge number has to be converted; a length written 007 does not match 7
  // bytes. A mismatch shows an answer that was cut short.
  if (const auto length = header(headers, "content-length"); length && (!isDigits(*length) || *length != std::to_string(framed.size())))
    return std::nullopt;
  if (framed.size() > maxBody) return std::nullopt;
  return std::string(framed);
}

int sendGetRequest(const std::string& url, milliseconds budget, std::size_t maxBody, std::string& body) {
  const std::optional<UrlParts> parts = splitUrl(url);
  if (!parts) return kHttpSendFailed;
  const std::string request = "GET " + parts->path + " HTTP/1.1\r\nAccept: */*\r\nHost: " + parts->host +
                              "\r\nConnection: Close\r\n\r\n";
  int fd = -1;
  // A copy, because connecting subtracts from it; what remains is not added to the receive budget.
  milliseconds connectBudget = kConnectBudget;
  if (connectWithTimeout(parts->host, parts->port, connectBudget, fd) != kHttpOk) return kHttpSendFailed;
  const auto done = [&fd](int code) {
    close(fd);
    return code;
  };
  // MSG_NOSIGNAL turns a connection closed by the server into an error here instead of a SIGPIPE
  // that would end the process.
  if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) != ssize_t(request.size())) return done(kHttpSendFailed);

  std::string response;
  char buffer[4096];
  for (milliseconds left = budget;;) {
    const Clock::time_point start = Clock::now();
    const int ready = waitFor(fd, POLLIN, left);
    if (ready < 0) return done(kHttpNoAddress);
    if (ready == 0) return done(kHttpNoAnswer);
    const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
    // Data announced by poll may still not be there to read. Such a round adds nothing, but its
    // time is charged like the others.
    const bool retry = got < 0 && (errno == EINTR || errno == EAGAIN);
    if (got < 0 && !retry) return done(kHttpReceiveFailed);
    // The request asked for the connection to be closed, so the end of the stream marks the end of
    // the answer.
    if (got == 0) {
      close(fd);
      std::optional<std::string> received = responseBody(response, maxBody);
      if (!received) return kHttpBadResponse;
      body = std::move(*received);
      return kHttpOk;
    }
    if (!retry) response.append(buffer, std::size_t(got));
    // Tested after each read, so the text held exceeds the limit by at most one buffer.
    if (response.size() > maxBody + kMaxFraming) return done(kHttpBadResponse);
    const milliseconds spent = since(start);
    if (spent >= left) return done(kHttpBudgetSpent);
    // The budget covers all rounds together: of 5000 ms, a first round of 1200 ms leaves 3800 ms
    // for the rest.
    left -= spent;
  }
}

}  // namespace tarnwick::update
