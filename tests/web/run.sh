#!/usr/bin/env bash
# One browser test: plays the web edition built by the fixture (tests/web/build.sh)
# in headless Chromium.
# Usage: run.sh SITE GAME NAME.test.mjs, where GAME is the terminal edition, used
# to carry saved games between the two and to compare the transcript;
#        run.sh SITE GAME --measure, for the page's figures (only its size has a limit).
set -euo pipefail
source "$(dirname "$0")/needs.bash"
site=$1
game="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
[ -e "$site/index.html" ] || {
  echo "FAIL: no web edition in $site (the test web/build makes it)"
  exit 1
}
export CUNICOLARIA_SITE="$site"
export CUNICOLARIA_GAME="$game"
if [ "$3" = --measure ]; then
  exec node "$root/web/measure.mjs" --site "$site" --runs 3 --check-size
fi
exec node --test "$3"
