#!/usr/bin/env bash
# Builds everything and starts Tarnwick.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages
BUILD="${TARNWICK_BUILD_DIR:-$ROOT/build}"
configure_and_build "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [[ -x "$BUILD/bin/Tarnwick" ]]; then
  exec "$BUILD/bin/Tarnwick" "$@"
fi
echo "Built the libraries in $BUILD/bin; the program Tarnwick ($BUILD/bin/Tarnwick) is not part of this build yet."
