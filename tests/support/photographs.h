#pragma once
// Tests that need the test photographs start with TARNWICK_NEEDS_PHOTOGRAPHS(): without them the
// test is skipped with one line that says where to put them, or fails when TARNWICK_REQUIRE_TESTDATA
// is set (as in CI), so that a run can never pass by skipping. A test that reads them without it
// fails, photographs or not.
#include <gtest/gtest.h>

#include <string>

namespace tarnwick::testing {

struct PhotographCheck {
  bool present = false;
  bool required = false;  // TARNWICK_REQUIRE_TESTDATA is set to something other than 0
  std::string message;    // why they are missing; names the folder when they are required
};

// Looked at once per process.
const PhotographCheck& checkPhotographs();

// Records that the running test asked for the photographs (TARNWICK_NEEDS_PHOTOGRAPHS does).
void notePhotographsAsked();

// Fails the running test when it reads the photographs without having asked for them first: in a
// checkout without them it would fail instead of being skipped. Every reader of the photographs
// in this folder calls it, and so does every cache of pictures made from them.
void expectPhotographsAsked();

}  // namespace tarnwick::testing

// Skips or fails the current test (in a test body or SetUp) when the photographs are missing.
#define TARNWICK_NEEDS_PHOTOGRAPHS()                                                \
  do {                                                                              \
    ::tarnwick::testing::notePhotographsAsked();                                    \
    const ::tarnwick::testing::PhotographCheck& photographs_ =                      \
        ::tarnwick::testing::checkPhotographs();                                    \
    if (!photographs_.present) {                                                    \
      if (photographs_.required) FAIL() << photographs_.message;                    \
      GTEST_SKIP() << photographs_.message;                                         \
    }                                                                               \
  } while (false)
