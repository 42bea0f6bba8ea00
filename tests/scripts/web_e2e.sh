#!/usr/bin/env bash
# The web edition in a real browser: builds it with Emscripten, then plays it in
# headless Chromium (tests/web/*.test.mjs). $1 is the terminal edition, used to
# carry saved games between the two and to compare the transcript.
# Skips (exit 77, with one line saying why) where emcc, chromium, node or the npm
# packages of web/ are missing; with CI=true a missing tool fails instead.
set -euo pipefail
game="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
root="$(cd "$(dirname "$0")/../.." && pwd)"

source "$root/tests/scripts/skip.bash"
command -v emcc >/dev/null || skip_unless_ci "no emcc (apt-get install emscripten)"
command -v chromium >/dev/null || command -v chromium-browser >/dev/null ||
  skip_unless_ci "no chromium (apt-get install chromium)"
command -v node >/dev/null || skip_unless_ci "no node (apt-get install nodejs)"
[ -e "$root/web/node_modules/playwright-core/package.json" ] ||
  skip_unless_ci "no npm packages in web/ (cd web && npm ci)"

# The web build goes beside the terminal edition's build.
build="$(dirname "$game")/web-edition"
"$root/web/build.sh" "$build" >"$build.log" 2>&1 || {
  cat "$build.log"
  echo "web_e2e: the web edition did not build" >&2
  exit 1
}

export CUNICOLARIA_SITE="$build/site"
export CUNICOLARIA_GAME="$game"
node --test --test-concurrency=1 "$root"/tests/web/*.test.mjs
# The figures, reported; only the size has a limit here.
node "$root/web/measure.mjs" --site "$build/site" --runs 3 --check-size
