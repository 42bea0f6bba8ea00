#!/usr/bin/env bash
# The map's table is made from data/map.txt when the game is built: a line the
# generator cannot take stops the build with the file, the line and why, and a
# good map becomes the table. $1 (the game) is not used.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs the generator on $1 (a map's text); prints what it says, fails when it takes it.
refused() {
  printf '%s' "$1" > "$scratch/map.txt"
  if cmake -DINPUT="$scratch/map.txt" -DOUTPUT="$scratch/table.cpp" \
      -P "$root/data/map_tables.cmake" > "$scratch/said" 2>&1; then
    fail "took: $1"
  fi
  tr -s ' \n' ' ' < "$scratch/said"
}

floor='floor 0 "Piano terra"'
while IFS='|' read -r text why; do
  text=$(printf '%b' "$text")
  said=$(refused "$text")
  case "$said" in
    *"$scratch/map.txt:$why"*) ;;
    *) fail "for «$text» wanted «$why», got: $said" ;;
  esac
done <<EOF_CASES
$floor\nroom 1 0 0 0 "A"\nroom 1 0 1 0 "B"\n|3: the room is placed twice
$floor\nroom 51 0 0 0 "A"\n|2: no such room number
# a comment\n\nroom 1 0 0 0 "A"\n|3: the room's floor is not declared above it
$floor\nfloor 1 "Primo piano"\n|2: the floors go from the top down
$floor\nroom 1 0 0 "A"\n|2: a line is # and a comment
$floor\nroom 1 0 0 0 "A" more\n|2: a line is # and a comment
$floor\nroom 1 0 -1 0 "A"\n|2: a line is # and a comment
$floor\npiano 0 "Terra"\n|2: a line is # and a comment
EOF_CASES

said=$(refused "$floor"$'\nroom 1 0 0 0 "A; B"\n')
[[ "$said" == *"a semicolon, a backslash or a bracket is no part of a map"* ]] || fail "$said"

# The game's own map becomes the table, every room in its slot.
cmake -DINPUT="$root/data/map.txt" -DOUTPUT="$scratch/table.cpp" -P "$root/data/map_tables.cmake"
grep -q '{true, 0, 1, 1, "Spiazzo con le panchine"}' "$scratch/table.cpp" ||
  fail "the square is not in the table"
[ "$(grep -c '^    {true,' "$scratch/table.cpp")" = 42 ] || fail "not 42 rooms in the table"
echo "map generator: 9 faults refused, the game's map taken"
