#!/usr/bin/env bash
# Replays every input that once broke a fuzz target (tests/fuzz/regressions/) and
# every seed (tests/fuzz/corpus/) through the same harnesses: the small replay
# programs of a normal build, or the fuzz targets themselves in a fuzz build.
# Usage: fuzz_regressions.sh GAME   (the harnesses are found beside the game)
set -euo pipefail
source "$(dirname "$0")/skip.bash"

here=$(cd "$(dirname "$0")" && pwd)
fuzz=$(cd "$here/../fuzz" && pwd)
bin=$(dirname "$1")/tests/fuzz

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ran=0
for target in fuzz_game fuzz_saved_game fuzz_loader fuzz_kept_history; do
  inputs=()
  for folder in "$fuzz/regressions/$target" "$fuzz/corpus/$target"; do
    [ -d "$folder" ] && inputs+=("$folder")
  done
  [ ${#inputs[@]} -gt 0 ] || continue
  if [ -x "$bin/replay_$target" ]; then
    "$bin/replay_$target" "${inputs[@]}" >/dev/null
  elif [ -x "$bin/$target" ]; then
    # The fuzz target itself: run every input once, fuzz nothing.
    scratch=$(mktemp -d)
    if ! "$bin/$target" -runs=0 -timeout=60 -artifact_prefix="$scratch/" "${inputs[@]}" \
      >"$scratch/log" 2>&1; then
      cat "$scratch/log"
      rm -rf "$scratch"
      exit 1
    fi
    rm -rf "$scratch"
  else
    continue
  fi
  echo "$target: replayed"
  ran=$((ran + 1))
done
[ $ran -gt 0 ] || skip_unless_ci "no fuzz harness in this build"
