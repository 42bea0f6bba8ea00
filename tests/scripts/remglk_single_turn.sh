#!/usr/bin/env bash
# Single-turn play with the autosave (tests/remglk/single_turn_test.py).
# $1: the game.
set -euo pipefail
exec python3 "$(dirname "$0")/../remglk/single_turn_test.py" "$(realpath "$1")"
