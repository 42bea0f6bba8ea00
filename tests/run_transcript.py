#!/usr/bin/env python3
"""Plays one transcript case in plain mode and compares the screen byte for byte.

A case is <name>.in (the keyboard) and <name>.out (the exact screen). Lines at the
top of <name>.in that begin with "## " describe the case and are not typed.
Optional companions:
  <name>.sit      placed as SITUAZ.SIT in the scratch folder before the run
  <name>.sit.out  SITUAZ.SIT must equal it after the run ("absent" if it must not exist)
  <name>.status   the expected exit status (default 0)
  <name>.args     more options for the game, on one line (e.g. --lingua en)
Usage: run_transcript.py GAME CASE.in [--update]   (--update rewrites .out from the run)
"""
import difflib
import os
import shutil
import subprocess
import sys
import tempfile


def keyboard(path):
    with open(path, "rb") as f:
        data = f.read()
    lines = data.split(b"\n")
    start = 0
    while start < len(lines) and lines[start].startswith(b"## "):
        start += 1
    return b"\n".join(lines[start:])


def main():
    game, case = os.path.abspath(sys.argv[1]), sys.argv[2]
    update = "--update" in sys.argv[3:]
    base = case[:-3]
    with tempfile.TemporaryDirectory() as scratch:
        if os.path.exists(base + ".sit"):
            shutil.copyfile(base + ".sit", os.path.join(scratch, "SITUAZ.SIT"))
        args = open(base + ".args").read().split() if os.path.exists(base + ".args") else []
        # Italian unless the case asks otherwise, whatever the machine's locale.
        env = dict(os.environ, LANGUAGE="it")
        run = subprocess.run([game, "--plain"] + args, input=keyboard(case), cwd=scratch,
                             capture_output=True, timeout=120, env=env)
        saved = os.path.join(scratch, "SITUAZ.SIT")
        saved_bytes = open(saved, "rb").read() if os.path.isfile(saved) else None
    failures = []
    expected_status = 0
    if os.path.exists(base + ".status"):
        expected_status = int(open(base + ".status").read().strip())
    if run.returncode != expected_status:
        failures.append(f"exit status {run.returncode}, expected {expected_status}")
    if run.stderr:
        failures.append("stderr: " + run.stderr.decode("utf-8", "replace"))
    if update:
        with open(base + ".out", "wb") as f:
            f.write(run.stdout)
    expected = open(base + ".out", "rb").read()
    if run.stdout != expected:
        diff = difflib.unified_diff(
            expected.decode("utf-8", "replace").splitlines(keepends=True),
            run.stdout.decode("utf-8", "replace").splitlines(keepends=True),
            "expected", "actual")
        failures.append("screen differs:\n" + "".join(diff))
    if os.path.exists(base + ".sit.out"):
        want = open(base + ".sit.out", "rb").read()
        if want.strip() == b"absent":
            if saved_bytes is not None:
                failures.append("SITUAZ.SIT exists but should not")
        elif saved_bytes != want:
            failures.append(f"SITUAZ.SIT differs: {saved_bytes!r}")
    for line in failures:
        print(line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
