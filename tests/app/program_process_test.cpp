// The built program as separate processes: the single-instance lock, the debug console's "exit"
// and the exported ReadData.
#include "support/test_images.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Generous bounds against a hang; no test measures speed with them.
constexpr auto kPatience = 120s;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A copy of the program folder whose client configuration turns the debug console on, with a
// runtime folder, a config folder and a start folder of its own.
class ProgramFolder : public ::testing::Test {
 protected:
  struct Running {
    pid_t pid = -1;
    int input = -1;  // the program's standard input
  };

  void SetUp() override {
    const fs::path built(tarnwick::testing::programFolder());
    // The process id keeps the folders of test programs running side by side apart.
    root_ = built.parent_path() / "test-programs" / ("startup-" + std::to_string(getpid()));
    fs::remove_all(root_);
    for (const char* dir : {"bin", "run", "home", "start"}) fs::create_directories(root_ / dir);
    fs::permissions(root_ / "run", fs::perms::owner_all);
    for (const auto& entry : fs::directory_iterator(built)) {
      const std::string ext = entry.path().extension().string();
      if (ext == ".cfg" || ext == ".pipeline" || ext == ".icc") fs::copy_file(entry.path(), root_ / "bin" / entry.path().filename());
    }
    if (fs::exists(built / "config")) fs::copy(built / "config", root_ / "bin" / "config", fs::copy_options::recursive);
    std::error_code linked;
    // A hard link saves copying the program; where linking fails, for example across file systems,
    // it is copied.
    fs::create_hard_link(built / "Tarnwick", root_ / "bin" / "Tarnwick", linked);
    if (linked) fs::copy_file(built / "Tarnwick", root_ / "bin" / "Tarnwick");
    // Replaces any client.cfg copied above; the built folder keeps its own, because configuration
    // files are copied and not linked.
    std::ofstream(root_ / "bin" / "client.cfg") << "[Project]\nPipelineFile=client.pipeline\n\n[Zal]\nConsole=true\n";
  }

  void TearDown() override {
    for (const Running& p : started_) {
      if (p.input >= 0) close(p.input);
      // Signal 0 only asks whether the process exists, so one the test has already waited for is
      // skipped.
      if (kill(p.pid, 0) == 0) kill(p.pid, SIGKILL);
      waitpid(p.pid, nullptr, 0);
    }
    fs::remove_all(root_);
  }

  // Forks and runs the copied program with its standard input on a pipe. The write end is kept in
  // started_ and stays open until TearDown, so the debug console sees no end of input before then.
  // `preload` names a library to load ahead of the program's own.
  Running start(const std::string& preload = std::string()) {
    int input[2];
    EXPECT_EQ(pipe(input), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      dup2(input[0], STDIN_FILENO);
      close(input[0]);
      close(input[1]);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDOUT_FILENO);
      // The child leaves with _exit so that it does not run the test program's exit handlers; 126
      // and 127 then turn up as its exit code.
      if (chdir((root_ / "start").c_str()) != 0) _exit(126);
      setenv("XDG_RUNTIME_DIR", (root_ / "run").c_str(), 1);
      setenv("XDG_CONFIG_HOME", (root_ / "home").c_str(), 1);
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
      if (!preload.empty()) {
        setenv("LD_PRELOAD", preload.c_str(), 1);
        // AddressSanitizer otherwise refuses to start when another library is loaded before its
        // runtime.
        setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
      }
      const std::string program = (root_ / "bin" / "Tarnwick").string();
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(input[0]);
    started_.push_back({pid, input[1]});
    return started_.back();
  }

  // Whether `pid` holds the instance lock, read from the kernel's lock table.
  bool holdsLock(pid_t pid) const {
    struct stat info {};
    // The lock table names files by inode, so the lock file's own inode number is needed; no file
    // means no lock.
    if (stat((root_ / "run" / "TARNWICK_64AC97E28V2FS67").c_str(), &info) != 0) return false;
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
      std::istringstream fields(line);
      std::string number, kind, mode, access, owner, device;
      fields >> number >> kind >> mode >> access >> owner >> device;
      // A device field such as 00:1a:4711 ends in the inode, here 4711, which is compared with the
      // lock file's.
      if (kind == "FLOCK" && owner == std::to_string(pid) &&
          device.substr(device.rfind(':') + 1) == std::to_string(info.st_ino))
        return true;
    }
    return false;
  }

  bool waitForLock(pid_t pid) const {
    for (auto end = std::chrono::steady_clock::now() + kPatience; std::chrono::steady_clock::now() < end;) {
      if (holdsLock(pid)) return true;
      // A process id returned here means the exit status has been collected, so exitCode can no
      // longer get it.
      if (waitpid(pid, nullptr, WNOHANG) != 0) return false;  // it ended instead
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

  // The exit code, or -1 when the process did not exit normally within the bound.
  static int exitCode(pid_t pid) {
    for (auto end = std::chrono::steady_clock::now() + kPatience; std::chrono::steady_clock::now() < end;) {
      int status = 0;
      // Collects the status, so it works once per process: a second call would poll until the time
      // is up and give -1.
      if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      std::this_thread::sleep_for(20ms);
    }
    return -1;
  }

  static void type(const Running& p, const std::string& text) {
    ASSERT_EQ(write(p.input, text.data(), text.size()), ssize_t(text.size()));
  }

  fs::path root_;
  std::vector<Running> started_;
};

TEST_F(ProgramFolder, ASecondInstanceHandsTheUpdaterOverAndEndsAtOnce) {
  const Running first = start();
  ASSERT_TRUE(waitForLock(first.pid));

  // The second instance must turn this into Update.exe, content intact and without the owner's
  // execute permission, while the first one keeps the lock.
  std::ofstream(root_ / "start" / "Update.tmp") << "downloaded";
  const Running second = start();
  EXPECT_EQ(exitCode(second.pid), 0);
  EXPECT_FALSE(fs::exists(root_ / "start" / "Update.tmp"));
  EXPECT_EQ(readFile(root_ / "start" / "Update.exe"), "downloaded");
  EXPECT_EQ(fs::status(root_ / "start" / "Update.exe").permissions() & fs::perms::owner_exec, fs::perms::none);
  EXPECT_TRUE(holdsLock(first.pid));

  type(first, "help\nexit\n");
  EXPECT_EQ(exitCode(first.pid), 0);
}

TEST_F(ProgramFolder, TheLockOfAKilledInstanceDoesNotBlockTheNextStart) {
  const Running killed = start();
  ASSERT_TRUE(waitForLock(killed.pid));
  kill(killed.pid, SIGKILL);
  waitpid(killed.pid, nullptr, 0);
  // The lock file outlives the killed process; the kernel dropped the lock itself when the process
  // ended, which is what lets the next start take it.
  ASSERT_TRUE(fs::exists(root_ / "run" / "TARNWICK_64AC97E28V2FS67"));

  const Running next = start();
  ASSERT_TRUE(waitForLock(next.pid));
  type(next, "exit\n");
  EXPECT_EQ(exitCode(next.pid), 0);
}

TEST_F(ProgramFolder, TheRunningProgramExportsReadData) {
  const fs::path out = root_ / "probe.txt";
  // Set here because the child inherits the environment at fork; removed again right after the
  // start so that no later one sees it.
  setenv("TARNWICK_PROBE_OUT", out.c_str(), 1);
  const Running program = start(TARNWICK_READDATA_PROBE);
  unsetenv("TARNWICK_PROBE_OUT");
  ASSERT_TRUE(waitForLock(program.pid));
  type(program, "exit\n");
  EXPECT_EQ(exitCode(program.pid), 0);
  // The probe writes its file while it is being loaded, so the result is complete by the time the
  // program has exited.
  EXPECT_EQ(readFile(out), "found");
}

}  // namespace
