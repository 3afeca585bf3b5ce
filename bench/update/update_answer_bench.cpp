// The update check's HTTP client on answers at its limits: a body of 8 MiB (the most one check
// stores) and answers whose headers and framing fill the 64 KiB allowed besides it, or, for a
// chunked answer, every byte the client receives before it gives up (8 MiB + 64 KiB), cut into
// the smallest chunks, with the longest size lines or trailers. Each shape is read from memory as
// the client reads what it received (best of 5), and the two largest also as a whole GET from a
// server on 127.0.0.1. Prints a row per shape: the bytes received, the body's bytes, milliseconds
// and megabytes per second.
#include "http_get.h"
#include "local_http_server.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::size_t kMaxBody = std::size_t(8) << 20;
constexpr std::size_t kReceived = kMaxBody + 64 * 1024;  // what the client receives at most
const std::string kChunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";

struct Shape {
  const char* name;
  std::string response;
};

// `unit` repeated up to `size` bytes in all, then `tail`.
std::string filled(const std::string& head, const std::string& unit, const std::string& tail, std::size_t size) {
  std::string text = head;
  while (text.size() + unit.size() + tail.size() <= size) text += unit;
  return text + tail;
}

std::vector<Shape> shapes() {
  return {
      {"plain 8 MiB", "HTTP/1.1 200 OK\r\nContent-Length: 8388608\r\n\r\n" + std::string(kMaxBody, 'b')},
      {"one chunk of 8 MiB", kChunked + "800000\r\n" + std::string(kMaxBody, 'b') + "\r\n0\r\n\r\n"},
      {"4 KiB chunks, 8 MiB", filled(kChunked, "1000\r\n" + std::string(4096, 'b') + "\r\n", "0\r\n\r\n",
                                     kChunked.size() + 2048 * (4096 + 8) + 5)},
      {"1-byte chunks", filled(kChunked, "1\r\nb\r\n", "0\r\n\r\n", kReceived)},
      {"sizes with zeros", filled(kChunked, "00000000000000000000000000000001\r\nb\r\n", "0\r\n\r\n", kReceived)},
      {"one long extension", filled(kChunked + "1;", "e", "\r\nb\r\n0\r\n\r\n", kReceived)},
      {"trailer lines", filled(kChunked + "1\r\nb\r\n0\r\n", "a: b\r\n", "\r\n", kReceived)},
      {"size line never ended", filled(kChunked, "0", "", kReceived)},
  };
}

double bestMilliseconds(const std::function<void()>& run) {
  double best = 1e30;
  for (int i = 0; i < 5; ++i) {
    const Clock::time_point start = Clock::now();
    run();
    best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return best;
}

void printRow(const char* how, const char* name, std::size_t received, long long body, double ms) {
  std::printf("%-8s %-24s %10zu %10lld %9.2f %9.0f\n", how, name, received, body, ms, received / ms / 1e3);
}

}  // namespace

int main() {
  std::printf("%-8s %-24s %10s %10s %9s %9s\n", "read", "shape", "received", "body", "ms", "MB/s");
  for (const Shape& shape : shapes()) {
    long long body = -1;
    const double ms = bestMilliseconds([&] {
      const auto read = tarnwick::update::responseBody(shape.response, kMaxBody);
      body = read ? (long long)read->size() : -1;
    });
    printRow("memory", shape.name, shape.response.size(), body, ms);
  }
  tarnwick::testing::LocalHttpServer server;
  for (const Shape& shape : shapes()) {
    if (std::string(shape.name) != "plain 8 MiB" && std::string(shape.name) != "1-byte chunks") continue;
    server.answer("/answer", shape.response);
    long long body = -1;
    const double ms = bestMilliseconds([&] {
      std::string got;
      body = tarnwick::update::sendGetRequest(server.url("/answer"), 5000ms, kMaxBody, got) == tarnwick::update::kHttpOk
                 ? (long long)got.size()
                 : -1;
    });
    printRow("GET", shape.name, shape.response.size(), body, ms);
  }
  std::printf("(body -1: refused)\n");
  return 0;
}
