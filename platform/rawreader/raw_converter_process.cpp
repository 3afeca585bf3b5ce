/*
 * Starts a program with its output and messages on two pipes and hands the output out through one
 * buffer. readByte and readExactly both draw on that buffer and call fill when it is empty, so a
 * caller can parse a header bytewise and then read the pixels in bulk without losing any. fill
 * also watches the limits and collects messages on the side. The child is reaped in the
 * destructor, so errorText and stopped can be asked until then.
 */
#include "raw_converter_process.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace tarnwick::raw {

std::optional<std::string> findOnSystemPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream entries(path ? path : "");
  for (std::string dir; std::getline(entries, dir, ':');) {
    if (dir.empty() || dir.front() != '/') continue;
    const std::string candidate = dir + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

RawConverterProcess::RawConverterProcess(const std::string& program, const std::vector<std::string>& arguments,
                                         const ConverterLimits& limits)
    : limits_(limits) {
  int out[2], err[2];
  if (pipe2(out, O_CLOEXEC) != 0) return;
  if (pipe2(err, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    return;
  }

  std::vector<char*> argv;
  // The pointers borrow from program and arguments, which outlive the spawn call. The null at the
  // end marks the end of the list.
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // The copies made by dup2 do not inherit close-on-exec, while the original pipe ends do have it
  // and vanish in the child.
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);

  // Only the child may hold the write ends, so that the output ends when the child does.
  close(out[1]);
  close(err[1]);
  // pid_ stays -1 here, which is how started() reports the failure.
  if (failed != 0) {
    close(out[0]);
    close(err[0]);
    return;
  }
  pid_ = pid;
  readFd_ = out[0];
  errorFd_ = err[0];
}

RawConverterProcess::~RawConverterProcess() {
  if (readFd_ >= 0) close(readFd_);
  if (errorFd_ >= 0) close(errorFd_);
  if (pid_ <= 0) return;
  // With the pipe closed a converter still writing ends on a broken pipe; give it a moment to
  // finish on its own, then stop it.
  using namespace std::chrono;
  const auto deadline = steady_clock::now() + seconds(2);
  int status = 0;
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (steady_clock::now() >= deadline) {
      kill(pid_, SIGKILL);
      // SIGKILL cannot be caught, so this wait is short; it is repeated when a signal interrupts
      // it.
      while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
      return;
    }
    std::this_thread::sleep_for(milliseconds(2));
  }
}

void RawConverterProcess::terminate() {
  // The child is not waited for before the destructor, so its pid still belongs to it even if it
  // has already ended.
  if (pid_ > 0) kill(pid_, SIGKILL);
}

void RawConverterProcess::readErrors() {
  constexpr std::size_t kKeptErrorBytes = 4096;
  char text[4096];
  const ssize_t n = read(errorFd_, text, sizeof text);
  if (n > 0) {
    // Text beyond the limit is read but dropped, which keeps the pipe from filling up. With 4000
    // bytes kept and 200 arriving, 96 are added.
    errorText_.append(text, std::min(std::size_t(n), kKeptErrorBytes - std::min(kKeptErrorBytes, errorText_.size())));
  } else if (n == 0 || errno != EINTR) {
    close(errorFd_);
    // From now on fill polls the output alone.
    errorFd_ = -1;
  }
}

// Waits for output while draining the messages, so that a converter blocked on a full error pipe
// or one that never ends cannot hold the reading.
bool RawConverterProcess::fill() {
  // The poll wakes at this interval even when the converter is silent, so that the cancel flag and
  // the deadline are looked at again.
  constexpr int kPollMilliseconds = 50;
  for (;;) {
    if (limits_.cancel && limits_.cancel->load()) stop_ = Stop::kCancelled;
    else if (std::chrono::steady_clock::now() >= limits_.deadline) stop_ = Stop::kTimedOut;
    if (stop_ != Stop::kNone) {
      terminate();
      return false;
    }
    pollfd fds[2] = {{readFd_, POLLIN, 0}, {errorFd_, POLLIN, 0}};
    if (poll(fds, errorFd_ >= 0 ? 2 : 1, kPollMilliseconds) < 0 && errno != EINTR) return false;
    if (errorFd_ >= 0 && fds[1].revents) readErrors();
    // Any event counts, not just POLLIN: a closed pipe may report only a hang-up, and the read
    // below then returns 0 for the end.
    if (!fds[0].revents) continue;
    const ssize_t n = read(readFd_, buffer_, sizeof buffer_);
    if (n > 0) {
      begin_ = 0;
      end_ = std::size_t(n);
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    // The messages written just before the end belong to the failure's report.
    while (errorFd_ >= 0 && poll(fds + 1, 1, kPollMilliseconds) > 0) readErrors();
    return false;
  }
}

bool RawConverterProcess::readByte(char& byte) {
  if (begin_ == end_ && !fill()) return false;
  byte = char(buffer_[begin_++]);
  return true;
}

bool RawConverterProcess::readExactly(unsigned char* data, std::size_t size) {
  for (std::size_t done = 0; done < size;) {
    if (begin_ == end_ && !fill()) return false;
    // Limited by what is still wanted and by what is buffered; bytes left over stay for the next
    // read.
    const std::size_t part = std::min(size - done, end_ - begin_);
    std::memcpy(data + done, buffer_ + begin_, part);
    begin_ += part;
    done += part;
  }
  return true;
}

}  // namespace tarnwick::raw
