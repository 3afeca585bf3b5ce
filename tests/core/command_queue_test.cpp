#include "command_queue.h"

#include "command_gate.h"
#include "support/wait_limits.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>

namespace {

using Zal::CCommandQueue;

// A command queue with its worker thread; every command passes through a gate held by the test.
class CommandQueueTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (!thread_.joinable()) return;
    gate_.open();
    stop();
  }

  void start() {
    thread_ = std::thread([this] {
      queue_.run([this](const SPipelineCommand& command) { gate_.pass(command, requestId_.load()); });
    });
  }
  // What a worker's destructor does: stop flag under the work mutex, wake, join.
  void stop() {
    {
      std::lock_guard lock(workMutex_);
      stop_ = true;
      wakeUp_.notify_all();
    }
    thread_.join();
  }

  std::mutex workMutex_;
  std::condition_variable wakeUp_;
  std::atomic<int> requestId_{-1};
  std::atomic<bool> stop_{false};
  CCommandQueue queue_{workMutex_, wakeUp_, requestId_, stop_};
  CommandGate gate_;
  std::thread thread_;
};

TEST_F(CommandQueueTest, IdlePostIsQueuedAndRunsAtOnceWithItsRequestId) {
  start();
  EXPECT_TRUE(queue_.post(makeCommand(EPA_BRIGHTNESS, 21, true, 40)));
  gate_.waitStarted();
  gate_.letFinish();
  stop();
  ASSERT_EQ(gate_.executed().size(), 1);
  EXPECT_EQ(gate_.executed()[0].command, makeCommand(EPA_BRIGHTNESS, 21, true, 40));
  EXPECT_EQ(gate_.executed()[0].currentRequestId, 21);
  EXPECT_EQ(requestId_.load(), -1);
}

TEST_F(CommandQueueTest, QueuedCommandsRunInPostedOrderBeforeTheParkedOne) {
  // Posted before the thread starts: nothing holds the work mutex, so both are queued.
  ASSERT_TRUE(queue_.post(makeCommand(EPA_CONTRAST, 1, false)));
  ASSERT_TRUE(queue_.post(makeCommand(EPA_SATURATION, 2, false)));
  start();
  gate_.waitStarted();
  // Three coalescing posts during the long first command: each is parked, each replaces the last.
  EXPECT_FALSE(queue_.post(makeCommand(EPA_EXPOSURE, 3, true, 1)));
  EXPECT_FALSE(queue_.post(makeCommand(EPA_EXPOSURE, 4, true, 2)));
  EXPECT_FALSE(queue_.post(makeCommand(EPA_EXPOSURE, 5, true, 3)));
  gate_.open();
  // The parked command runs in the drain of the second cycle, before the worker sleeps again, so
  // the stop that waits for the worker's cycle finds it done.
  gate_.waitStarted();
  gate_.waitStarted();
  stop();
  const QList<ExecutedCommand> executed = gate_.executed();
  ASSERT_EQ(gate_.executedPids(), (QList<int>{EPA_CONTRAST, EPA_SATURATION, EPA_EXPOSURE}));
  EXPECT_EQ(executed[2].command.param.value, 3);
  EXPECT_EQ(executed[2].currentRequestId, 5);
}

TEST_F(CommandQueueTest, NonCoalescingPostDuringACommandReturnsAtOnceAndIsNeverDropped) {
  start();
  ASSERT_TRUE(queue_.post(makeCommand(EPA_CURVE, 1, false)));
  gate_.waitStarted();
  // The first command is held until the posts below have returned: none of them waits for it.
  EXPECT_TRUE(queue_.post(makeCommand(EPA_CROP, 2, false)));
  EXPECT_FALSE(queue_.post(makeCommand(EPA_EXPOSURE, 3, true)));
  EXPECT_TRUE(queue_.post(makeCommand(EPA_EFFECT, 4, false)));
  EXPECT_FALSE(queue_.post(makeCommand(EPA_EXPOSURE, 5, true, 9)));
  gate_.note("posted");
  gate_.open();
  for (int started = 0; started < 4; ++started) gate_.waitStarted();
  stop();
  const QStringList events = gate_.events();
  EXPECT_LT(events.indexOf("posted"), events.indexOf(QStringLiteral("end %1").arg(EPA_CURVE)));
  // In the order posted: a command joining the line takes the parked one in front of it.
  EXPECT_EQ(gate_.executedPids(), (QList<int>{EPA_CURVE, EPA_CROP, EPA_EXPOSURE, EPA_EFFECT, EPA_EXPOSURE}));
  EXPECT_EQ(gate_.executed()[2].currentRequestId, 3);
  EXPECT_EQ(gate_.executed()[4].currentRequestId, 5);
}

TEST_F(CommandQueueTest, AParkedCommandEqualToTheRunningOneDoesNotJoinTheLine) {
  start();
  const SPipelineCommand running = makeCommand(EPA_SATURATION, 1, true, 10);
  ASSERT_TRUE(queue_.post(running));
  gate_.waitStarted();
  EXPECT_FALSE(queue_.post(running));
  EXPECT_TRUE(queue_.post(makeCommand(EPA_CROP, 2, false)));
  gate_.open();
  gate_.waitStarted();
  stop();
  EXPECT_EQ(gate_.executedPids(), (QList<int>{EPA_SATURATION, EPA_CROP}));
}

TEST_F(CommandQueueTest, CommandLeftInLineDuringTheDrainGoesBeforeTheNextParkedOne) {
  start();
  ASSERT_TRUE(queue_.post(makeCommand(EPA_TEMP, 1, true)));
  gate_.waitStarted();
  EXPECT_FALSE(queue_.post(makeCommand(EPA_TEMP, 2, true, 5100)));
  gate_.letFinish();
  gate_.waitStarted();  // the parked command runs in the drain
  EXPECT_TRUE(queue_.post(makeCommand(EPA_EFFECT, 3, false)));
  EXPECT_FALSE(queue_.post(makeCommand(EPA_TEMP, 4, true, 5200)));
  gate_.open();
  gate_.waitStarted();
  gate_.waitStarted();
  stop();
  EXPECT_EQ(gate_.executedPids(), (QList<int>{EPA_TEMP, EPA_TEMP, EPA_EFFECT, EPA_TEMP}));
  EXPECT_EQ(gate_.executed()[3].command.param.value, 5200);
}

// Id -1 is no command's, so the worker refuses it and answers; parked like any other command, it
// must vanish neither when the worker looks at its slot nor when a later post lines it up.
class ParkedIdMinusOne : public CommandQueueTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ParkedIdMinusOne, RunsInItsTurn) {
  const bool joined = GetParam();
  start();
  ASSERT_TRUE(queue_.post(makeCommand(EPA_BRIGHTNESS, 1, false)));
  gate_.waitStarted();
  EXPECT_FALSE(queue_.post(makeCommand(-1, 2, true, 5)));
  if (joined) EXPECT_TRUE(queue_.post(makeCommand(EPA_CROP, 3, false)));
  gate_.open();
  // The commands a post lined up run in cycles of their own, which a stop could come before.
  if (joined)
    for (int started = 0; started < 2; ++started) ASSERT_TRUE(gate_.waitStarted(tarnwick::testing::waitLimitMs(30000)));
  stop();
  const QList<ExecutedCommand> executed = gate_.executed();
  ASSERT_EQ(executed.size(), joined ? 3 : 2);
  EXPECT_EQ(executed[1].command, makeCommand(-1, 2, true, 5));
  EXPECT_EQ(executed[1].currentRequestId, 2);
  if (joined) EXPECT_EQ(executed[2].command.pid, EPA_CROP);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParkedIdMinusOne, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "LinedUpByALaterPost" : "TakenByTheDrain");
                         });

// A command parked while the first one runs, compared with it at the end of the same cycle.
struct ParkedCase {
  const char* name;
  SPipelineCommand parked;
  bool runs;
};

void PrintTo(const ParkedCase& c, std::ostream* out) { *out << c.name; }

class ParkedAgainstTaken : public CommandQueueTest, public ::testing::WithParamInterface<ParkedCase> {};

SPipelineCommand takenCommand() {
  SPipelineCommand command = makeCommand(EPA_GET_PREVIEW, 7, true);
  command.param.ints = {EPA_GET_PREVIEW, 90};
  command.param.doubles = {800, 600, 0, 0, 800, 600, 1600, 1200, 0.5, 1.0};
  return command;
}

TEST_P(ParkedAgainstTaken, RunsUnlessEqualInEveryField) {
  const SPipelineCommand taken = takenCommand();
  ASSERT_TRUE(queue_.post(taken));
  start();
  gate_.waitStarted();
  EXPECT_FALSE(queue_.post(GetParam().parked));
  gate_.open();
  stop();
  const QList<ExecutedCommand> executed = gate_.executed();
  ASSERT_EQ(executed.size(), GetParam().runs ? 2 : 1);
  if (GetParam().runs) {
    EXPECT_EQ(executed[1].command.requestId, GetParam().parked.requestId);
    EXPECT_EQ(executed[1].currentRequestId, GetParam().parked.requestId);
  }
}

ParkedCase parkedCase(const char* name, bool runs, void (*change)(SPipelineCommand&)) {
  SPipelineCommand parked = takenCommand();
  change(parked);
  return {name, parked, runs};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParkedAgainstTaken,
    ::testing::Values(parkedCase("Identical", false, [](SPipelineCommand&) {}),
                      parkedCase("OtherRequestId", true, [](SPipelineCommand& c) { c.requestId = 8; }),
                      parkedCase("OtherDouble", true, [](SPipelineCommand& c) { c.param.doubles[9] = 2.0; }),
                      // Never equal, and run once: the drain must not take it again and again.
                      parkedCase("NaN", true, [](SPipelineCommand& c) { c.param.doubles[9] = std::nan(""); })),
    [](const ::testing::TestParamInfo<ParkedCase>& info) { return std::string(info.param.name); });

TEST_F(CommandQueueTest, CommandParkedDuringTheDrainIsTakenInTheSameDrain) {
  start();
  ASSERT_TRUE(queue_.post(makeCommand(EPA_TEMP, 1, true, 5000)));
  gate_.waitStarted();
  EXPECT_FALSE(queue_.post(makeCommand(EPA_TEMP, 2, true, 5100)));
  gate_.letFinish();
  gate_.waitStarted();  // the first parked command runs in the drain
  EXPECT_FALSE(queue_.post(makeCommand(EPA_TEMP, 3, true, 5200)));
  gate_.letFinish();
  gate_.waitStarted();
  gate_.letFinish();
  stop();
  const QList<ExecutedCommand> executed = gate_.executed();
  ASSERT_EQ(executed.size(), 3);
  EXPECT_EQ(executed[1].currentRequestId, 2);
  EXPECT_EQ(executed[2].currentRequestId, 3);
  EXPECT_EQ(executed[2].command.param.value, 5200);
}

TEST_F(CommandQueueTest, StopBeforeACycleDropsQueuedAndParkedCommands) {
  ASSERT_TRUE(queue_.post(makeCommand(EPA_BLEND, 1, false)));
  {
    std::lock_guard lock(workMutex_);
    stop_ = true;
  }
  start();
  thread_.join();
  EXPECT_TRUE(gate_.executed().isEmpty());
}

TEST_F(CommandQueueTest, StopDuringACommandLetsItFinish) {
  start();
  ASSERT_TRUE(queue_.post(makeCommand(EPA_NOISE_STRENGTH, 1, false)));
  gate_.waitStarted();
  std::thread stopper([this] {
    gate_.note("stopping");
    stop();
    gate_.note("stopped");
  });
  while (!gate_.events().contains("stopping")) std::this_thread::yield();
  gate_.letFinish();
  stopper.join();
  const QStringList events = gate_.events();
  EXPECT_LT(events.indexOf(QStringLiteral("end %1").arg(EPA_NOISE_STRENGTH)), events.indexOf("stopped"));
  EXPECT_EQ(gate_.executedPids(), QList<int>{EPA_NOISE_STRENGTH});
}

TEST_F(CommandQueueTest, ResetDropsQueuedAndParkedCommands) {
  ASSERT_TRUE(queue_.post(makeCommand(EPA_BLEND, 1, false)));
  queue_.reset();
  start();
  ASSERT_TRUE(queue_.post(makeCommand(EPA_LENS_AMOUNT, 2, false)));
  gate_.waitStarted();
  gate_.open();
  stop();
  EXPECT_EQ(gate_.executedPids(), QList<int>{EPA_LENS_AMOUNT});
}

// The worker holds the work mutex with its pending slot already drained: it is about to sleep and
// would not look at a parked command or one left in line, so a post waits for it instead.
TEST_F(CommandQueueTest, PostWaitsWhenTheWorkerWillNotLookAgain) {
  for (const bool coalesce : {true, false}) {
    SCOPED_TRACE(coalesce);
    queue_.reset();
    Semaphore returned;
    std::atomic<bool> result{false};
    workMutex_.lock();
    std::thread poster([&] {
      result = queue_.post(makeCommand(EPA_SHADOWS, 1, coalesce));
      returned.release();
    });
    // A post that left its command for the worker would return at once; this one returns only
    // once the mutex is free.
    const bool returnedEarly = returned.tryAcquire(200);
    EXPECT_FALSE(returnedEarly);
    workMutex_.unlock();
    if (!returnedEarly) returned.acquire();
    poster.join();
    EXPECT_TRUE(result.load());
  }
  start();
  gate_.waitStarted();
  gate_.letFinish();
  stop();
  EXPECT_EQ(gate_.executed().size(), 1);
}

// Bursts of three posts against a worker that finishes at once, whatever moment each post meets
// (executing, draining, about to sleep, asleep). The worker notes the request ids of the commands
// it executes; each burst waits for the run of its last command.
class BurstRace {
 public:
  BurstRace() {
    thread_ = std::thread([this] {
      queue_.run([this](const SPipelineCommand& command) {
        executed_ << command.requestId;
        if (command.requestId == awaited_.load()) ran_.release();
      });
    });
  }
  ~BurstRace() { stop(); }

  // Every burst's last command ran.
  bool run(int bursts, const std::function<void(CCommandQueue&, int first)>& postBurst) {
    for (int burst = 0; burst < bursts; ++burst) {
      awaited_ = burst * 3 + 2;
      postBurst(queue_, burst * 3);
      if (!ran_.tryAcquire(tarnwick::testing::waitLimitMs(30000))) return false;
    }
    return true;
  }
  // Ends the worker; the request ids of the commands it executed, in the order they ran.
  QList<int> stop() {
    if (thread_.joinable()) {
      {
        std::lock_guard lock(workMutex_);
        stop_ = true;
        wakeUp_.notify_all();
      }
      thread_.join();
    }
    return executed_;
  }

 private:
  std::mutex workMutex_;
  std::condition_variable wakeUp_;
  std::atomic<int> requestId_{-1};
  std::atomic<bool> stop_{false};
  CCommandQueue queue_{workMutex_, wakeUp_, requestId_, stop_};
  Semaphore ran_;
  std::atomic<int> awaited_{-1};
  QList<int> executed_;  // written by the worker thread only, read after it has ended
  std::thread thread_;
};

// The last coalescing post of every burst runs.
TEST(CommandQueueRace, LastCoalescingPostOfEveryBurstRuns) {
  BurstRace race;
  EXPECT_TRUE(race.run(2000, [](CCommandQueue& queue, int first) {
    for (int id = first; id < first + 3; ++id) queue.post(makeCommand(EPA_EXPOSURE, id, true, id));
  }));
}

// Posts without coalescing around a coalescing one, which the second one lines up: every one runs
// once, in the order posted.
TEST(CommandQueueRace, EveryPostOfTheLineRunsOnceInOrder) {
  BurstRace race;
  QList<int> posted;
  EXPECT_TRUE(race.run(2000, [&](CCommandQueue& queue, int first) {
    queue.post(makeCommand(EPA_EFFECT, first, false, first));
    queue.post(makeCommand(EPA_BLEND, first + 1, true, first + 1));
    queue.post(makeCommand(EPA_EFFECT, first + 2, false, first + 2));
    posted << first << first + 1 << first + 2;
  }));
  EXPECT_EQ(race.stop(), posted);
}

}  // namespace
