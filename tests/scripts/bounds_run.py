#!/usr/bin/env python3
"""Runs the game in plain mode on this script's standard input, for the bounds_*.sh
tests: it must end by itself with status 0, say nothing on stderr, and keep its
peak resident memory under the limit.

Usage: bounds_run.py NAME SECONDS SCREEN LIMIT_KB GAME < keyboard

Under AddressSanitizer (whose shadow memory and quarantine are no measure of the
game) the peak is shown but not held to the limit.

The peak is /usr/bin/time's (the kernel's count for the game alone) when that
tool is there (and BOUNDS_WITHOUT_TIME is not set), otherwise the game's own
VmHWM read from /proc while it runs.
"""
import os
import subprocess
import sys
import tempfile
import time

name, seconds, screen, limit, game = sys.argv[1:6]
seconds, limit = float(seconds), int(limit)
TIME = "/usr/bin/time"


def vm_hwm(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for field in status:
                if field.startswith("VmHWM:"):
                    return int(field.split()[1])
    except OSError:
        pass
    return 0


with tempfile.NamedTemporaryFile("r") as report, open(screen, "wb") as out:
    command = [game, "--plain"]
    if os.access(TIME, os.X_OK) and not os.environ.get("BOUNDS_WITHOUT_TIME"):
        command = [TIME, "-f", "%M", "-o", report.name] + command
    start = time.monotonic()
    with tempfile.TemporaryFile() as errors:
        process = subprocess.Popen(command, stdin=sys.stdin, stdout=out, stderr=errors)
        peak = 0
        while process.poll() is None:
            if time.monotonic() - start > seconds:
                process.kill()
                process.wait()
                print(f"FAIL {name}: still running after {seconds:.0f} s")
                sys.exit(1)
            if command[0] != TIME:
                peak = max(peak, vm_hwm(process.pid))
            time.sleep(0.01)
        errors.seek(0)
        stderr = errors.read()
    took = time.monotonic() - start
    if command[0] == TIME:
        lines = report.read().split()
        peak = int(lines[-1]) if lines else 0
        # time's own report of a signal goes to the report file, not to stderr
        if any("signal" in l for l in lines):
            stderr += " ".join(lines).encode()

with open(game, "rb") as binary:
    sanitized = b"__asan_init" in binary.read()
note = " (AddressSanitizer: not held to the limit)" if sanitized else ""
print(f"{name}: status {process.returncode}, {took:.1f} s, peak memory {peak} kB{note}")
failures = []
if process.returncode != 0:
    failures.append(f"exit status {process.returncode}")
if stderr:
    failures.append("stderr: " + stderr[:300].decode("utf-8", "replace"))
if peak > limit and not sanitized:
    failures.append(f"peak memory {peak} kB, more than {limit} kB")
for failure in failures:
    print(f"FAIL {name}: {failure}")
sys.exit(1 if failures else 0)
