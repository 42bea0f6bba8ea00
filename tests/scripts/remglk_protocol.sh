#!/usr/bin/env bash
# The IF tools' JSON mode, event by event (tests/remglk/protocol_test.py).
# $1: the game.
set -euo pipefail
exec python3 "$(dirname "$0")/../remglk/protocol_test.py" "$(realpath "$1")"
