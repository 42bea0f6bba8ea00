#!/usr/bin/env bash
# 100 MB of random bytes as the keyboard: hundreds of thousands of commands, every
# wait and question answered by noise, sunsets, scores and restarts. The bytes are
# from a fixed seed (a failure can be replayed) and hold no "N" nor "n", so that
# no answer to the play-again question stops the game before the keyboard ends;
# the game must then end with status 0, in bounded memory, having shown only
# valid UTF-8 with no control character but the line end and the form feed.
# Usage: bounds_random_bytes.sh GAME
set -euo pipefail
source "$(dirname "$0")/bounds_lib.bash" "$1"

python3 -c '
import random, sys
r = random.Random(20260922)
for _ in range(int(sys.argv[1])):
    sys.stdout.buffer.write(r.randbytes(1 << 20).translate(None, b"Nn"))
' "$BOUNDS_MB" | bounded_run "$BOUNDS_MB MB of random bytes" 240 screen.txt "$game"

python3 - screen.txt <<'PY'
import re
import sys
control = re.compile("[\x00-\x09\x0b\x0d-\x1f\x7f-\x9f]")
with open(sys.argv[1], "rb") as f:
    tail = b""
    while True:
        chunk = f.read(1 << 22)
        data = tail + chunk
        # An incomplete character at the end waits for the next chunk.
        cut = len(data)
        if chunk:
            for back in range(1, min(4, cut) + 1):
                if data[cut - back] >= 0xC0:
                    cut -= back
                    break
                if data[cut - back] < 0x80:
                    break
        try:
            shown = data[:cut].decode("utf-8")
        except UnicodeDecodeError as error:
            print("FAIL: the screen is not valid UTF-8:", error)
            sys.exit(1)
        if control.search(shown):
            print("FAIL: a control character reached the screen")
            sys.exit(1)
        tail = data[cut:]
        if not chunk:
            break
PY
if ! grep -q 'Vuoi giocare ancora' screen.txt; then
  echo "FAIL: the afternoon never ran out: the noise did not reach the turns"
  exit 1
fi
