/*
 * Asking for the photographs stores the running test's TestInfo pointer, and the read check
 * compares it with the test running then. A request therefore does not carry over to the next
 * test, and reads outside a test pass unchecked. The folder is looked up separately, on the first
 * call.
 */
#include "support/photographs.h"

#include "support/test_images.h"

#include <atomic>
#include <cstdlib>
#include <string_view>

namespace tarnwick::testing {

namespace {

constexpr const char* kWhere = "set TARNWICK_TESTDATA to a folder with brackets/<Set>/<Set>N.jpg";

// Unset, empty and exactly "0" mean no; other values, even "false", mean yes.
bool required() {
  const char* value = std::getenv("TARNWICK_REQUIRE_TESTDATA");
  return value && *value && std::string_view(value) != "0";
}

PhotographCheck look() {
  PhotographCheck check;
  check.present = photographsPresent();
  check.required = required();
  if (check.present) return check;
  check.message = check.required ? "test photographs not found in " + testdataFolder() +
                                       " (TARNWICK_REQUIRE_TESTDATA is set, so this fails): " + kWhere
                                 : std::string("test photographs not found: ") + kWhere;
  return check;
}

std::atomic<const ::testing::TestInfo*> askingTest{nullptr};

// Initialising this constant installs the check; the comma operator drops the call's result and
// yields true.
[[maybe_unused]] const bool kCheckInstalled = (setPhotographReadCheck(&expectPhotographsAsked), true);

}  // namespace

void notePhotographsAsked() { askingTest = ::testing::UnitTest::GetInstance()->current_test_info(); }

void expectPhotographsAsked() {
  const ::testing::TestInfo* running = ::testing::UnitTest::GetInstance()->current_test_info();
  if (running && running != askingTest.load())
    ADD_FAILURE() << "this test reads the test photographs without TARNWICK_NEEDS_PHOTOGRAPHS(): "
                     "a checkout without them fails it instead of skipping it";
}

const PhotographCheck& checkPhotographs() {
  static const PhotographCheck check = look();
  return check;
}

}  // namespace tarnwick::testing
