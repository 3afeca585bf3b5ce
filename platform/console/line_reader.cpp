/*
 * Turns the bytes of a descriptor into lines by way of one shared buffer. readLine takes bytes
 * from it singly and calls fill when begin_ meets end_; fill sleeps in poll on the input and on a
 * pipe that stop writes to. Once the wake byte or the end is seen, ended_ stays set and later
 * calls of fill return false at once.
 */
#include "line_reader.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace tarnwick::platform {

LineReader::LineReader(int fd, std::size_t maxChars) : fd_(fd), maxChars_(maxChars) {
  if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) wake_[0] = wake_[1] = -1;
}

LineReader::~LineReader() {
  for (int fd : wake_)
    if (fd >= 0) close(fd);
}

void LineReader::stop() {
  if (wake_[1] >= 0) {
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = write(wake_[1], &byte, 1);
  }
}

bool LineReader::fill() {
  if (ended_ || stopped_) return false;
  pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
  for (;;) {
    const int ready = poll(fds, wake_[0] >= 0 ? 2 : 1, -1);
    if (ready < 0 && errno == EINTR) continue;
    if (fds[1].revents & POLLIN) {
      stopped_ = true;
      break;
    }
    if (ready < 0) break;
    const ssize_t got = read(fd_, buffer_, sizeof buffer_);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) break;
    begin_ = 0;
    end_ = std::size_t(got);
    return true;
  }
  ended_ = true;
  return false;
}

LineReader::Status LineReader::readLine(std::string& line) {
  line.clear();
  std::size_t chars = 0;
  bool cut = false;
  bool any = false;
  for (;;) {
    if (begin_ == end_ && !fill()) {
      if (stopped_) return Status::Stopped;
      return any ? Status::Line : Status::End;
    }
    const char c = buffer_[begin_++];
    if (c == '\n') return Status::Line;
    any = true;
    const bool startsChar = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    // Only a byte that starts a character can begin the cut. With maxChars_ 2, "aéb" keeps both
    // bytes of "é" and stops at "b"; cut then holds until the line end.
    if (startsChar && chars == maxChars_) cut = true;
    if (cut) continue;
    if (startsChar) ++chars;
    line.push_back(c);
  }
}

}  // namespace tarnwick::platform
