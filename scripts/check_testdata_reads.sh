#!/usr/bin/env bash
# Fails when code of the tests or benchmarks finds the test photographs by itself instead of through
# the one test-data helper (tests/support), which skips a test in a checkout without them. The
# helper, at run time, fails a test that reads them without asking for them.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
pattern='TARNWICK_TESTDATA|shared/testdata|\.\./shared/test'
found=$(grep -rnE "$pattern" "$ROOT/tests" "$ROOT/bench" "$ROOT/tools" \
          --include='*.cpp' --include='*.h' --include='*.txt' --include='*.cmake' --include='*.py' --include='*.sh' |
        grep -v "^$ROOT/tests/support/" || true)
if [[ -n "$found" ]]; then
  echo "These read the test photographs other than through tests/support (testdataPath, bracketPath," >&2
  echo "loadBracketSet after TARNWICK_NEEDS_PHOTOGRAPHS()):" >&2
  echo "${found//$ROOT\//}" >&2
  exit 1
fi
