#!/usr/bin/env bash
# Plain mode keeps no game in progress: scripts and replayed logs play the same
# from their start whatever ran before. A whole game leaves no state folder, and
# a game the terminal kept is neither offered nor touched.
# Usage: plain_keeps_nothing.sh GAME
set -euo pipefail

game=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
script=$(cd "$(dirname "$0")/../transcripts/story" && pwd)/win.in
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
mkdir home
fail() {
  echo "FAIL: $*"
  exit 1
}

# With the state folder named and without, the default under the home folder.
HOME=$scratch/home XDG_STATE_HOME=$scratch/state "$game" --plain < "$script" > screen.txt
HOME=$scratch/home "$game" < "$script" > /dev/null
[[ ! -e state && -z $(ls -A home) ]] || fail "plain mode left $(find state home -mindepth 1)"
grep -q "Cosa devo fare ?" screen.txt || fail "the script did not play"

mkdir -p state/cunicolaria
printf '2 43 1 0\n' > state/cunicolaria/partita
HOME=$scratch/home XDG_STATE_HOME=$scratch/state "$game" --plain < "$script" > again.txt
cmp -s screen.txt again.txt || fail "a kept game changed what plain mode shows"
[[ $(cat state/cunicolaria/partita) == "2 43 1 0" && $(ls state/cunicolaria) == partita ]] ||
  fail "plain mode touched the kept game"
echo "plain keeps nothing: ok"
