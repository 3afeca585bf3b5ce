// The guard of SINGLE_THREADED programs: a thread started in a test fails it, even one that has
// ended before the test does.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(SingleThreadGuard, AThreadStartedAndJoinedFailsTheTest) {
  EXPECT_NONFATAL_FAILURE(std::thread([] {}).join(), "marked SINGLE_THREADED");
}

}  // namespace
