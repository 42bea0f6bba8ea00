#!/usr/bin/env bash
# The screen is a pipe whose reader goes away: after the first line (head -1),
# before anything (a reader that exits at once), and in the middle of a long
# session. The game must end by itself, quickly, with status 0 and nothing on
# stderr: no "Broken pipe", no signal, no hang.
# Usage: bounds_closed_pipe.sh GAME
set -uo pipefail
source "$(dirname "$0")/bounds_lib.bash" "$1"

# Three afternoons of ordinary commands, each to the sunset and a new game.
{
  for _ in 1 2 3; do
    printf '   '
    for _ in $(seq 60); do printf 'N\nS\nE\nO\nINVENTARIO\n'; done
    printf '   S\n'
  done
} > keyboard.txt

failures=0
check() {
  local name=$1 status=$2 reader=$3
  if [ "$status" -ne 0 ]; then
    echo "FAIL $name: the game ended with status $status (124: it hung)"
    failures=$((failures + 1))
  fi
  if [ -s errors.txt ]; then
    echo "FAIL $name: the game wrote on stderr: $(head -c 300 errors.txt)"
    failures=$((failures + 1))
  fi
  echo "$name: game status $status, reader status $reader"
}

timeout 20 "$game" --plain < keyboard.txt 2> errors.txt | head -1 > first.txt
statuses=("${PIPESTATUS[@]}")
check "head -1" "${statuses[0]}" "${statuses[1]}"
if [ "$(od -An -c first.txt | tr -d ' ')" != '\f\n' ]; then
  echo "FAIL head -1: the first line is not the cleared screen's: $(od -An -c first.txt)"
  failures=$((failures + 1))
fi

timeout 20 "$game" --plain < keyboard.txt 2> errors.txt | true
statuses=("${PIPESTATUS[@]}")
check "a reader that exits at once" "${statuses[0]}" "${statuses[1]}"

timeout 20 "$game" --plain < keyboard.txt 2> errors.txt | head -c 100000 > /dev/null
statuses=("${PIPESTATUS[@]}")
check "closed in the middle" "${statuses[0]}" "${statuses[1]}"

[ $failures -eq 0 ]
