#!/usr/bin/env bash
# A world file named on the command line, as interpreters and tools always pass a
# game file: the built-in world given by path plays as the default does, in plain
# mode and in the JSON mode; a world that does not load is refused with the
# loader's message and status 1, before any game starts.
# $1: the game.
set -euo pipefail
game=$(realpath "$1")
here=$(cd "$(dirname "$0")/../.." && pwd)
world=$here/data/cunicolaria.dat
fail() { echo "FAIL: $*" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
keys=$(sed '/^## /d' "$here/tests/transcripts/story/win.in")

[ "$("$game" --plain "$world" <<<"$keys")" = "$("$game" --plain <<<"$keys")" ] ||
  fail "the built-in world by path plays otherwise than the default"
init='{"type":"init","gen":0,"metrics":{"width":80,"height":24}}'
[ "$("$game" --remglk "$world" <<<"$init")" = "$("$game" --remglk <<<"$init")" ] ||
  fail "the JSON mode plays the world by path otherwise"

# Each broken world: what it holds, and the start of the line the game must refuse it with.
refused() {
  local what=$1 expected=$2 status=0 out err
  out=$("$game" --plain "$scratch/world.dat" </dev/null 2>"$scratch/err") || status=$?
  err=$(cat "$scratch/err")
  [ "$status" = 1 ] || fail "$what: status $status, not 1"
  [ -z "$out" ] || fail "$what: a game started: ${out:0:200}"
  [[ "$err" == "cunicolaria: $expected"* ]] || fail "$what: said «$err»"
}
# Two words out of order, as the loader's order check reports them.
sed 's/^"ACCAREZZA",/"ZZZ",/' "$world" >"$scratch/world.dat"
grep -q '^"ZZZ"' "$scratch/world.dat" || fail "the fixture did not change the vocabulary"
refused "words out of order" "$scratch/world.dat: Errore: "
head -c 3000 "$world" >"$scratch/world.dat"
refused "a world cut short" "$scratch/world.dat: Errore: i dati finiscono prima di"
rm "$scratch/world.dat"
refused "no file" "non riesco a leggere il mondo $scratch/world.dat: "
mkdir "$scratch/world.dat"
refused "a folder" "non riesco a leggere il mondo $scratch/world.dat: "
echo "the world file checked"
