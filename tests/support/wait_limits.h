#pragma once
// Limits of the tests' waits for work done on other threads. Sanitizer builds run many times
// slower, so there the limits are lengthened by TARNWICK_WAIT_SCALE. Only for limits a passing test
// never reaches, never for a wait that is meant to run out.

namespace tarnwick::testing {

constexpr int waitLimitMs(int ms) { return ms * TARNWICK_WAIT_SCALE; }

}  // namespace tarnwick::testing
