#pragma once
// The update check's own small HTTP client: one GET at a time over a plain TCP connection, with a
// connection budget and a receive budget on the monotonic clock.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace tarnwick::update {

// Result codes of a request.
enum HttpResult : int {
  kHttpOk = 0,
  kHttpBudgetSpent = 6,     // the answer took the whole budget
  kHttpSocketFailed = 7,    // no socket, or waiting for the connection failed
  kHttpConnectFailed = 8,   // the server refused or the connection broke
  kHttpSendFailed = 9,      // no connection within its budget, or the request was not sent whole
  kHttpReceiveFailed = 10,
  kHttpNoAnswer = 11,       // nothing more arrived within the budget
  kHttpNotConnected = 12,   // the connection was not made within its budget
  kHttpBadResponse = 13,    // not status 200, framing the client does not read, or too large
  kHttpNoAddress = 14,      // the host has no IPv4 address, or a wait for data failed
};

struct UrlParts {
  std::string host;
  std::string port;  // decimal text
  std::string path;  // begins with '/'
};

// "http://host[:port]/path": the host without slashes or blanks (at most 1023 characters), the
// path up to the first blank (at most 2047 characters kept). Nothing for any other form.
std::optional<UrlParts> splitUrl(const std::string& url);

// The time a request has to connect, besides its budget for the answer.
inline constexpr std::chrono::milliseconds kConnectBudget{1000};

// Connects a non-blocking IPv4 socket within `budget`, from which the time spent is subtracted.
int connectWithTimeout(const std::string& host, const std::string& port, std::chrono::milliseconds& budget,
                       int& socket);

// GETs `url` with the request text every update server reads ("GET <path> HTTP/1.1", then the
// lines Accept, Host and "Connection: Close"), connecting within kConnectBudget and receiving
// within `budget`, and stores the body of a status-200 answer in
// `body`, which is left as it was on every failure. A body longer than `maxBody` bytes fails, and
// so does an answer whose headers and framing take more than 64 KiB besides.
int sendGetRequest(const std::string& url, std::chrono::milliseconds budget, std::size_t maxBody, std::string& body);

// The body of a whole answer: status 200 and a framing the client reads (plain up to the end,
// with or without a matching length, or chunked), else nothing. Without a blank line after the
// headers the body is empty.
std::optional<std::string> responseBody(const std::string& response, std::size_t maxBody);

}  // namespace tarnwick::update
