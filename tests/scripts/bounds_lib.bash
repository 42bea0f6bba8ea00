# Shared by the bounds_*.sh tests.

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
  python3 "$(dirname "${BASH_SOURCE[0]}")/bounds_run.py" "$1" "$2" "$3" "$BOUNDS_MAX_RSS_KB" "$4"
}
