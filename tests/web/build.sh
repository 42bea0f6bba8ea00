#!/usr/bin/env bash
# The browser tests' fixture: builds the web edition with Emscripten into
# FOLDER (its site in FOLDER/site), once for all of them.
# Usage: build.sh FOLDER
set -euo pipefail
source "$(dirname "$0")/needs.bash"
build=$1
mkdir -p "$build"
"$root/web/build.sh" "$build" >"$build.log" 2>&1 || {
  cat "$build.log"
  echo "the web edition did not build" >&2
  exit 1
}
echo "the web edition is in $build/site (its build's output: $build.log)"
