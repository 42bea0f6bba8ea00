#!/usr/bin/env bash
# A write that fails, to the screen or to the --log file. A reader that goes away
# (a closed pipe) is the player's choice: the game ends quietly with status 0.
# Any other failure (a full disk, an input/output error, a closed descriptor)
# ends the game with one line on stderr that names it, and status 1; a log that
# fails is told the same way once the game is over.
# Usage: bounds_write_errors.sh GAME
set -euo pipefail
source "$(dirname "$0")/bounds_lib.bash" "$1"

python3 - "$game" <<'PYTHON'
import os
import pty
import subprocess
import sys

game = sys.argv[1]
keyboard = b"   N\nS\nINVENTARIO\n"
failures = []


def closed_pipe():
    read_end, write_end = os.pipe()
    os.close(read_end)
    return write_end


def hung_up_terminal():
    master, slave = pty.openpty()
    os.close(master)  # writing to the terminal now gives an input/output error
    return slave


# name; where the screen goes (a file, a function that gives a descriptor, or
# "closed"); where the log goes (the same, or None for no log); the status; the one
# line expected on stderr (None: nothing at all).
cases = [
    ("the screen on a full disk", "/dev/full", None, 1,
     "cunicolaria: non riesco a scrivere sull'uscita standard: il disco è pieno"),
    ("the screen on a closed pipe", closed_pipe, None, 0, None),
    ("the screen on a terminal that hung up", hung_up_terminal, None, 1,
     "cunicolaria: non riesco a scrivere sull'uscita standard: errore di ingresso/uscita"),
    ("the screen closed", "closed", None, 1,
     "cunicolaria: non riesco a scrivere sull'uscita standard: descrittore di file non valido"),
    ("the log on a full disk", "screen.txt", "/dev/full", 1,
     "cunicolaria: il registro /dev/full è incompleto: il disco è pieno"),
    ("the log on a closed pipe", "screen.txt", closed_pipe, 0, None),
]

for name, screen, log, status, line in cases:
    opened = []
    def descriptor(where):
        if callable(where):
            fd = where()
        else:
            fd = os.open(where, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
        opened.append(fd)
        return fd
    args = [game, "--plain"]
    keep = []
    if log is not None:
        log_fd = descriptor(log)
        keep.append(log_fd)
        args += ["--log", log if isinstance(log, str) else f"/dev/fd/{log_fd}"]
    # A closed screen: the child closes the descriptor it was given.
    stdout = subprocess.DEVNULL if screen == "closed" else descriptor(screen)
    preexec = (lambda: os.close(1)) if screen == "closed" else None
    try:
        run = subprocess.run(args, input=keyboard, stdout=stdout, stderr=subprocess.PIPE,
                             pass_fds=keep, preexec_fn=preexec, timeout=20)
    except subprocess.TimeoutExpired:
        failures.append(f"{name}: still running after 20 s")
        continue
    finally:
        for fd in opened:
            os.close(fd)
    errors = run.stderr.decode("utf-8", "replace").splitlines()
    expected = [] if line is None else [line]
    if run.returncode != status:
        failures.append(f"{name}: status {run.returncode}, expected {status}")
    if errors != expected:
        failures.append(f"{name}: stderr {errors}, expected {expected}")
    print(f"{name}: status {run.returncode}, stderr {errors}")

if os.path.exists("screen.txt"):
    with open("screen.txt", encoding="utf-8") as screen:
        if "Possiedi:" not in screen.read():
            failures.append("the game did not play on while its log could not be written")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
PYTHON
