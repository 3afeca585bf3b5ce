#pragma once
// The engine client as the main window drives it, for benchmarks: made in the program folder, its
// answers recorded with their arrival times while the event loop runs.
#include "ip_client.h"

#include <QImage>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace tarnwick::bench {

using Clock = std::chrono::steady_clock;

struct Answer {
  int requestId;
  Clock::time_point at;
  QSize size;
};

// The cores this process may run on (taskset limits them).
int usableCores();

class ClientSession {
 public:
  ClientSession();
  ~ClientSession();

  Zal::CIPClient& client() { return *client_; }

  // Forgets the answers recorded so far.
  void forget();
  // Runs the event loop until `done` holds; throws std::runtime_error after two minutes.
  static void runUntil(const std::function<bool()>& done);

  // The first answer of a kind with `requestId`, or of any id when `requestId` is kAnyRequest;
  // null while there is none.
  static constexpr int kAnyRequest = -1000;
  const Answer* firstPreview(int requestId = kAnyRequest) const { return first(previews_, requestId); }
  const Answer* firstSmallPreview(int requestId = kAnyRequest) const { return first(smallPreviews_, requestId); }
  const Answer* firstWorkingImage(int requestId = kAnyRequest) const { return first(workingImages_, requestId); }

 private:
  static const Answer* first(const std::vector<Answer>& answers, int requestId);

  std::unique_ptr<Zal::CIPClient> client_;
  std::vector<Answer> previews_;
  std::vector<Answer> smallPreviews_;
  std::vector<Answer> workingImages_;
};

// Seconds from `start` to an answer.
double secondsSince(Clock::time_point start, const Answer& answer);

}  // namespace tarnwick::bench
