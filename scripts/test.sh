#!/usr/bin/env bash
# Builds everything and runs every test, then tells how many tests were skipped and why.
# Option: --sanitize address|undefined|address;undefined|thread  builds into its own folder with sanitizers;
#         with thread, the pass CI makes after the plain run.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

sanitize=""
while (($#)); do
  case "$1" in
    --sanitize) sanitize="$2"; shift 2 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
done

install_packages
bash "$ROOT/scripts/check_testdata_reads.sh"
if [[ -n "$sanitize" ]]; then
  BUILD="${TARNWICK_BUILD_DIR:-$ROOT/build-${sanitize//;/-}}"
  # The sanitizers slow the tests down many times over: their builds are optimised so that the
  # tests on photographs finish in time.
  configure_and_build "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DTARNWICK_SANITIZE=$sanitize" -DTARNWICK_BUILD_BENCH=OFF
else
  BUILD="${TARNWICK_BUILD_DIR:-$ROOT/build}"
  configure_and_build "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
export QT_QPA_PLATFORM=offscreen
if [[ "$sanitize" == thread ]]; then
  # Libraries built without the sanitizer synchronise where it cannot see: calls they make into the
  # C library are left out, the rest is named in the suppressions. Every thread of ours is joined
  # before its program ends (one that is not is reported as a leak), and the threads of libraries
  # still alive then are not watched: the second the sanitizer would wait at each exit for threads
  # to touch freed memory would only idle.
  export TSAN_OPTIONS="suppressions=$ROOT/scripts/tsan.supp ignore_noninstrumented_modules=1 atexit_sleep_ms=0 ${TSAN_OPTIONS:-}"
fi
if [[ "$sanitize" == *address* ]]; then
  # Libraries we do not build keep caches to the end of a program; the suppressions name them.
  export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp ${LSAN_OPTIONS:-}"
fi
timeout=600
[[ "$sanitize" == thread ]] && timeout=1800
# One working test per processor, and beside them the tests that only wait on a clock (label
# waits), which take a single slot each (see tarnwick_test_slots).
processors="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
waiting=$(ctest --test-dir "$BUILD" -N -L '^waits$' | sed -n 's/^Total Tests: //p')
weight=$(sed -n 's/^TARNWICK_TEST_WEIGHT:INTERNAL=//p' "$BUILD/CMakeCache.txt")
status=0
ctest --test-dir "$BUILD" --output-on-failure --parallel "$((processors * weight + ${waiting:-0}))" \
  --timeout "$timeout" || status=$?
report_skipped "$BUILD"
exit "$status"
