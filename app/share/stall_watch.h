#pragma once
// Tells a transfer that has stalled from one that is only slow. A transfer has to move at least
// `minBytes` (sent and received together) in every stretch of `window`, counted from the moment
// the last such amount had moved; one that does runs to its end, however long it takes.
#include <chrono>
#include <cstdint>

namespace tarnwick::share {

class StallWatch {
 public:
  using Clock = std::chrono::steady_clock;

  StallWatch(std::int64_t minBytes, std::chrono::milliseconds window, Clock::time_point start = Clock::now())
      : m_minBytes(minBytes), m_window(window), m_markTime(start) {}

  // Takes the bytes moved so far. True when they are at least minBytes more than at the last mark:
  // the mark moves to now, and a new stretch begins.
  bool advance(std::int64_t bytesSoFar, Clock::time_point now = Clock::now()) {
    if (bytesSoFar - m_markBytes < m_minBytes) return false;
    restart(bytesSoFar, now);
    return true;
  }

  // Sets the mark at `bytesSoFar` and `now` whatever moved before: a new stretch begins.
  void restart(std::int64_t bytesSoFar, Clock::time_point now = Clock::now()) {
    m_markBytes = bytesSoFar;
    m_markTime = now;
  }

  // True once a whole stretch has passed since the last mark.
  bool stalled(Clock::time_point now = Clock::now()) const { return now - m_markTime >= m_window; }

 private:
  std::int64_t m_minBytes;
  std::chrono::milliseconds m_window;
  std::int64_t m_markBytes = 0;
  Clock::time_point m_markTime;
};

}  // namespace tarnwick::share
