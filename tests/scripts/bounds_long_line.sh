#!/usr/bin/env bash
# A command line of 100 MB, with no line end in it: the game keeps the first 255
# characters, echoes them, drops the rest as it reads, and goes on to the next
# command, in bounded memory; then the keyboard ends and so does the game.
# Usage: bounds_long_line.sh GAME
set -euo pipefail
source "$(dirname "$0")/bounds_lib.bash" "$1"

{
  printf '   '
  head -c "${BOUNDS_MB}M" /dev/zero | tr '\0' 'x'
  printf '\nINVENTARIO\n'
} | bounded_run "a $BOUNDS_MB MB line" 120 screen.txt "$game"

echoed=$(grep -c "^Cosa devo fare ? x" screen.txt || true)
longest=$(awk '/^Cosa devo fare \? x/ { print length($0) }' screen.txt)
if [ "$echoed" != 1 ] || [ "$longest" != $((17 + 255)) ]; then
  echo "FAIL: the long line was not echoed once as its first 255 characters"
  exit 1
fi
if ! grep -q '^Possiedi:' screen.txt; then
  echo "FAIL: the command after the long line was not carried out"
  exit 1
fi
