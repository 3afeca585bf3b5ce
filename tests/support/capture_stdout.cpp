/*
 * Redirects a stream's descriptor into a temporary file until finish puts the saved one back; a
 * savedFd_ of -1 then keeps the destructor from finishing again.
 */
#include "support/capture_stdout.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace tarnwick::testing {

CapturedStdout::CapturedStdout(int stream) : stream_(stream) {
  // Without this, text printed earlier but still buffered would land in the capture.
  std::fflush(nullptr);
  // A temporary file rather than a pipe: large outputs cannot block the writer.
  char name[] = "/tmp/tarnwick-stdout-XXXXXX";
  captureFd_ = mkstemp(name);
  if (captureFd_ < 0) throw std::runtime_error("cannot create capture file");
  unlink(name);
  savedFd_ = dup(stream_);
  dup2(captureFd_, stream_);
}

CapturedStdout::~CapturedStdout() {
  if (savedFd_ >= 0) finish();
}

std::string CapturedStdout::finish() {
  // Buffered text has to reach the capture file before the descriptor changes back.
  std::fflush(nullptr);
  dup2(savedFd_, stream_);
  close(savedFd_);
  savedFd_ = -1;
  std::string text;
  lseek(captureFd_, 0, SEEK_SET);
  char buffer[4096];
  for (ssize_t n; (n = read(captureFd_, buffer, sizeof buffer)) > 0;) text.append(buffer, std::size_t(n));
  close(captureFd_);
  captureFd_ = -1;
  return text;
}

}  // namespace tarnwick::testing
