#include "raw_converter_process.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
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

RawConverterProcess::RawConverterProcess(const std::string& program, const std::vector<std::string>& arguments) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);

  // Only the child may hold the write end, so that the output ends when the child does.
  close(fds[1]);
  if (failed != 0) {
    close(fds[0]);
    return;
  }
  pid_ = pid;
  readFd_ = fds[0];
}

RawConverterProcess::~RawConverterProcess() {
  if (readFd_ >= 0) close(readFd_);
  if (pid_ <= 0) return;
  // With the pipe closed a converter still writing ends on a broken pipe; give it a moment to
  // finish on its own, then stop it.
  using namespace std::chrono;
  const auto deadline = steady_clock::now() + seconds(2);
  int status = 0;
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (steady_clock::now() >= deadline) {
      kill(pid_, SIGKILL);
      while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
      return;
    }
    std::this_thread::sleep_for(milliseconds(2));
  }
}

void RawConverterProcess::terminate() {
  if (pid_ > 0) kill(pid_, SIGKILL);
}

bool RawConverterProcess::fill() {
  for (;;) {
    const ssize_t n = read(readFd_, buffer_, sizeof buffer_);
    if (n > 0) {
      begin_ = 0;
      end_ = std::size_t(n);
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    return false;
  }
}

bool RawConverterProcess::readByte(char& byte) {
  if (begin_ == end_ && !fill()) return false;
  byte = char(buffer_[begin_++]);
  return true;
}

bool RawConverterProcess::readExactly(unsigned char* data, std::size_t size) {
  const std::size_t buffered = std::min(size, end_ - begin_);
  std::memcpy(data, buffer_ + begin_, buffered);
  begin_ += buffered;
  for (std::size_t done = buffered; done < size;) {
    const ssize_t n = read(readFd_, data + done, size - done);
    if (n > 0) {
      done += std::size_t(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace tarnwick::raw
