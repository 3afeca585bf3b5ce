# Shared steps of the start and test commands: install what is missing, configure and build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

install_packages() {
  local missing=()
  while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done < "$ROOT/scripts/packages.txt"
  ((${#missing[@]} == 0)) && return 0
  if [[ $(id -u) -eq 0 ]]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "Missing packages. Run, then start again:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
}

# configure_and_build BUILD_DIR [extra cmake arguments...]: configures and builds everything.
configure_and_build() {
  local dir="$1"; shift
  local launcher=()
  # The test programs share precompiled headers: ccache caches what includes one only with these
  # sloppinesses (the header's own hash stands for its definitions and time macros). Paths below the
  # checkout count relative to it, so that a clone in another folder finds what this one stored; the
  # depend mode takes each unit's includes from the compiler's own dependency file, so that a unit
  # not in the cache costs no second run of the preprocessor.
  local ccache="env;CCACHE_SLOPPINESS=pch_defines,time_macros;CCACHE_BASEDIR=$ROOT;CCACHE_DEPEND=1;ccache"
  command -v ccache >/dev/null && launcher=("-DCMAKE_CXX_COMPILER_LAUNCHER=$ccache" "-DCMAKE_C_COMPILER_LAUNCHER=$ccache")
  cmake -S "$ROOT" -B "$dir" -G Ninja "${launcher[@]}" "$@"
  cmake --build "$dir" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
}

# report_skipped BUILD_DIR: how many tests of the last test run in BUILD_DIR were skipped, and the
# reasons they gave (the line after GoogleTest's "Skipped"), most frequent first.
report_skipped() {
  local log="$1/Testing/Temporary/LastTest.log"
  [[ -f "$log" ]] || return 0
  local total skipped
  # Counted by GoogleTest's lines, not CTest's: under the thread sanitizer one process runs many tests.
  total=$(grep -c '^\[ RUN      \] ' "$log" || true)
  skipped=$(grep -c '^\[  SKIPPED \] .*([0-9]* ms)$' "$log" || true)
  echo
  if ((skipped == 0)); then
    echo "No test skipped (of $total)."
    return 0
  fi
  echo "$skipped of $total tests skipped:"
  awk 'after { print; after = 0 } /: Skipped$/ { after = 1 }' "$log" | sort | uniq -c | sort -rn |
    sed 's/^ *\([0-9]*\) /  \1 × /'
}
