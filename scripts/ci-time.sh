#!/usr/bin/env bash
# Times CI as a fresh machine runs it: clones a commit (default: the current one) into a temporary
# folder, starts from an empty compiler cache of its own and runs .ci/run on the given processors,
# then prints the wall time of each phase (plain build, plain tests, sanitizer build, sanitizer tests).
#
#   bash scripts/ci-time.sh [--cpus LIST | --all-cores] [--warm-cache] [--keep] [COMMIT]
#
# --cpus LIST    processors to run on, as taskset takes them (default 0,1: a two-core machine)
# --all-cores    every processor of this machine
# --warm-cache   uses this machine's compiler cache, as CI does right after a build of the checkout
# --keep         keeps the clone, its build trees and the compiler cache
# The test photographs are found as the tests find them: TARNWICK_TESTDATA, else ../shared/testdata
# beside this checkout, which the clone sees beside itself.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cpus=0,1
keep=0
warm=0
commit=HEAD
while (($#)); do
  case "$1" in
    --cpus) cpus="$2"; shift 2 ;;
    --all-cores) cpus=""; shift ;;
    --warm-cache) warm=1; shift ;;
    --keep) keep=1; shift ;;
    -*) echo "unknown option: $1" >&2; exit 2 ;;
    *) commit="$1"; shift ;;
  esac
done
commit="$(git -C "$ROOT" rev-parse --verify "$commit^{commit}")"

work="$(mktemp -d "${TMPDIR:-/tmp}/tarnwick-ci-time.XXXXXX")"
log="$work/ci.log"
clean_up() {
  if ((keep)); then echo "Kept: $work"; else find "$work" -mindepth 1 -maxdepth 1 ! -name ci.log -exec rm -rf {} +; fi
}
trap clean_up EXIT

git clone --quiet --no-local --no-checkout "$ROOT" "$work/tarnwick"
git -C "$work/tarnwick" checkout --quiet --detach "$commit"
[[ -d "$ROOT/../shared" ]] && ln -s "$(cd "$ROOT/../shared" && pwd)" "$work/shared"

# CI's own settings only: an empty cache of the clone's own unless asked for the machine's, every
# processor it is given for building and testing.
if ((!warm)); then
  export CCACHE_DIR="$work/ccache"
  unset CCACHE_CONFIGPATH
fi
unset CCACHE_DISABLE CMAKE_BUILD_PARALLEL_LEVEL CTEST_PARALLEL_LEVEL
ccache --zero-stats >/dev/null
runner=()
[[ -n "$cpus" ]] && runner=(taskset -c "$cpus")

echo "Commit $(git -C "$ROOT" log -1 --format='%h %s' "$commit")"
echo "Processors: ${cpus:-all} ($("${runner[@]}" nproc) usable); log: $log"
# Every line of the run with the time it was printed; the phases end where ctest starts and ends.
status=0
"${runner[@]}" "$work/tarnwick/.ci/run" 2>&1 |
  perl -MTime::HiRes=time -ne 'BEGIN { $| = 1 } printf "%.3f %s", time, $_' > "$log" || status=$?

perl -e '
  my @names = ("plain build", "plain tests", "sanitizer build", "sanitizer tests");
  my ($start, @ends);
  while (<>) {
    my ($t, $line) = /^(\S+) (.*)/ or next;
    $start //= $t;
    push @ends, $t if $line =~ /^Test project / && @ends % 2 == 0;
    push @ends, $t if $line =~ /^Total Test time/ && @ends % 2 == 1;
    $last = $t;
  }
  my $from = $start;
  for my $i (0 .. $#names) {
    my $to = $ends[$i] // $last;
    printf "%-16s %6.1f min\n", $names[$i], ($to - $from) / 60;
    $from = $to;
    last unless defined $ends[$i];
  }
  printf "%-16s %6.1f min\n", "total", ($last - $start) / 60;
' "$log"
grep -h -E "tests passed|tests failed|tests skipped|^No test skipped" "$log" | cut -d" " -f2- || true
ccache --show-stats | grep -E "^ *(Hits|Misses):" || true
echo ".ci/run exit status: $status"
exit "$status"
