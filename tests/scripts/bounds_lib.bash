# Shared by the bounds_*.sh tests: source it with the game's path. It sets $game
# to that path made absolute and moves into a scratch folder of its own, removed
# when the test exits.

bounds_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
game=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

# How many megabytes each stream holds: 100, or fewer where a slow build (the
# sanitizers) is tested for faults rather than for its figures.
BOUNDS_MB=${CUNICOLARIA_BOUNDS_MB:-100}

# The most the game may hold at once, whatever it reads.
BOUNDS_MAX_RSS_KB=$((16 * 1024))

# bounded_run NAME SECONDS SCREEN GAME < keyboard
# Plays GAME --plain with its screen written to SCREEN; prints the exit status, the
# time and the peak memory, and fails on a status other than 0, anything on
# stderr, a timeout or a peak over BOUNDS_MAX_RSS_KB.
bounded_run() {
  python3 "$bounds_dir/bounds_run.py" "$1" "$2" "$3" "$BOUNDS_MAX_RSS_KB" "$4"
}
