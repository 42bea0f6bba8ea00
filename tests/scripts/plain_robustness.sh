#!/usr/bin/env bash
# Plain mode under input no player would type: megabytes of random bytes, a line
# of ten megabytes, random commands. Each run must end by itself with status 0 in
# bounded time and memory, print nothing on stderr, and keep every screen line
# within 80 columns except the echo of a typed line.
# Usage: plain_robustness.sh GAME
set -euo pipefail

game=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

python3 - "$game" <<'EOF'
import os
import random
import subprocess
import sys
import threading
import time

game = sys.argv[1]
# Lines that echo what was typed: the command prompt and the two questions.
ECHO_PREFIXES = ("Cosa devo fare ? ", "Vuoi giocare ancora ? ", "Vuoi smettere di giocare ? ")
failures = []


def play(name, keyboard, seconds=60):
    start = time.monotonic()
    try:
        run = subprocess.run([game, "--plain"], input=keyboard, capture_output=True,
                             timeout=seconds)
    except subprocess.TimeoutExpired:
        failures.append(f"{name}: still running after {seconds} s")
        return None
    took = time.monotonic() - start
    if run.returncode != 0:
        failures.append(f"{name}: exit status {run.returncode}")
    if run.stderr:
        failures.append(f"{name}: stderr: {run.stderr[:300]!r}")
    screen = run.stdout.decode("utf-8", "strict")  # the screen is always valid UTF-8
    for line in screen.replace("\f", "\n").split("\n"):
        if len(line) > 80 and not line.startswith(ECHO_PREFIXES):
            failures.append(f"{name}: a line of {len(line)} characters: {line[:100]!r}")
            break
    if any(c < " " and c not in "\n\f" for c in screen):
        failures.append(f"{name}: a control character reached the screen")
    if screen and not screen.endswith("\n"):
        failures.append(f"{name}: the last line was left open")
    print(f"{name}: {len(keyboard)} bytes in, {len(run.stdout)} bytes out, {took:.1f} s")
    return screen


def peak_while_waiting(keyboard, marker):
    """The game's peak memory (kB) once it has printed `marker` and waits for more."""
    game_process = subprocess.Popen([game, "--plain"], stdin=subprocess.PIPE,
                                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    writer = threading.Thread(target=lambda: (game_process.stdin.write(keyboard),
                                              game_process.stdin.flush()))
    writer.start()
    seen = b""
    deadline = time.monotonic() + 60
    while marker not in seen and time.monotonic() < deadline:
        chunk = os.read(game_process.stdout.fileno(), 65536)
        if not chunk:
            break
        seen += chunk
    peak = None
    with open(f"/proc/{game_process.pid}/status") as status:
        for field in status:
            if field.startswith("VmHWM:"):
                peak = int(field.split()[1])
    writer.join()
    game_process.stdin.close()
    game_process.stdout.read()
    game_process.wait(timeout=60)
    return peak if marker in seen else None


rng = random.Random(20260922)
play("random bytes", rng.randbytes(3 * 1024 * 1024))

line = (b"x" * 1000 + b"\r\0\xff\xc3") * (10 * 1024 * 1024 // 1004)
keyboard = b"   " + line + b"\nINVENTARIO\n"
screen = play("a ten-megabyte line", keyboard)
if screen is not None:
    echoed = [l for l in screen.split("\n") if l.startswith("Cosa devo fare ? x")]
    if len(echoed) != 1 or len(echoed[0]) != len("Cosa devo fare ? ") + 255:
        failures.append("a ten-megabyte line: not echoed as its first 255 characters")
    if "Possiedi:" not in screen:
        failures.append("a ten-megabyte line: the next command was not read")
ordinary = peak_while_waiting(b"   INVENTARIO\n", b"Possiedi:")
long_line = peak_while_waiting(keyboard, b"Possiedi:")
if ordinary is None or long_line is None:
    failures.append("a ten-megabyte line: the game's memory could not be read")
elif long_line - ordinary > 4 * 1024:
    failures.append(f"a ten-megabyte line: {long_line} kB against {ordinary} kB for a short one")
else:
    print(f"peak memory: {long_line} kB with the long line, {ordinary} kB without")

# Random commands from the game's own words, with a little noise between them. No
# word begins with N, so that no answer to the play-again question ends the run:
# every ending starts a new game, until the keyboard runs out.
words = ["S", "E", "O", "A", "B", "PRENDI", "LASCIA", "ESAMINA", "PARLA", "CHIEDI",
         "FIRMA", "MOSTRA", "PETIZIONE", "LIBRO", "GATTO", "LANCIA", "SASSO", "USA",
         "TELEFONO", "GETTONE", "BEVI", "COMPRA", "LEGGI", "AVVISO", "INVENTARIO", "AIUTO",
         "Z", "ASPETTA", "VAI", "IL", "L'", "SI", "'", "\"", ",", "?", "\t", "\xe8", "\0"]
lines = []
for _ in range(20000):
    lines.append(" ".join(rng.choice(words) for _ in range(rng.randint(0, 3))))
keyboard = ("   " + "\n".join(lines) + "\n").encode("utf-8")
play("random commands", keyboard, seconds=120)

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
EOF
if [ -e SITUAZ.SIT ]; then
  echo "FAIL: a saved game was written"
  exit 1
fi
