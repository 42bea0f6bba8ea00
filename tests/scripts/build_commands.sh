#!/usr/bin/env bash
# The README's two commands share one build folder in either order, also where a
# test tool is missing: the test command stops at once naming the package, and the
# play command configures that same folder afterwards, without the tests.
# $1: the game in its build folder (unused: this configures a scratch folder).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Each row: the CMake package hidden, the Debian package the message must name.
rows=("GTest libgtest-dev" "Python3 python3")
for row in "${rows[@]}"; do
  read -r hidden package <<<"$row"
  build=$scratch/$hidden
  if cmake -S "$root" -B "$build" -DCUNICOLARIA_TESTS=ON \
    "-DCMAKE_DISABLE_FIND_PACKAGE_$hidden=ON" >"$scratch/tests.log" 2>&1; then
    fail "the test command configured without $hidden"
  fi
  grep -q "apt-get install $package" "$scratch/tests.log" ||
    { cat "$scratch/tests.log" >&2; fail "the test command did not name $package"; }
  cmake -S "$root" -B "$build" >"$scratch/play.log" 2>&1 ||
    { cat "$scratch/play.log" >&2; fail "the play command failed after a test command without $hidden"; }
  grep -qx 'CUNICOLARIA_TESTS:BOOL=OFF' "$build/CMakeCache.txt" ||
    fail "the play command kept the tests on without $hidden"
  echo "without $hidden: the test command names $package, the play command still configures"
done
