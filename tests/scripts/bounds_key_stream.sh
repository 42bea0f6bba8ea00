#!/usr/bin/env bash
# An endless stream of keys at the title screen's wait, none of them the space
# bar (100 MB of "x" and line ends): the title screen keeps waiting, shows
# nothing more, holds no more memory, and the game ends quietly when the keys do.
# Usage: bounds_key_stream.sh GAME
set -euo pipefail
source "$(dirname "$0")/bounds_lib.bash" "$1"

printf '' | bounded_run "no keys at all" 20 alone.txt "$game"
bounded_run "$BOUNDS_MB MB of keys, never a space" 180 screen.txt "$game" < <(yes x | head -c "${BOUNDS_MB}M")

# The keys change nothing on the screen: it is the title screen, as with no keys.
if ! cmp -s alone.txt screen.txt; then
  echo "FAIL: the keys at the title screen's wait changed what it shows"
  diff <(od -c alone.txt | tail -5) <(od -c screen.txt | tail -5) || true
  exit 1
fi
if ! grep -q 'premi <spazio> per continuare' screen.txt; then
  echo "FAIL: the title screen was not shown"
  exit 1
fi
