#!/usr/bin/env python3
"""Writes the keyboard of the benchmark's long plain-mode session.

The winning game of tests/transcripts/story/win.in played again and again: each
round stops short of showing the petition to the dean and insults him instead
(CRETINO!), which starts the program over, title and introduction included;
the last round wins. Thirteen rounds make well over a thousand commands.
Without that transcript, four afternoons of ordinary commands run to the sunset
and play again.
Usage: bench/make_session.py SOURCE_DIR OUTPUT
"""
import os
import sys

ROUNDS = 13


def keyboard(path):
    with open(path, "rb") as f:
        lines = f.read().split(b"\n")
    start = 0
    while start < len(lines) and lines[start].startswith(b"## "):
        start += 1
    return b"\n".join(lines[start:])


def winning_rounds(win):
    last = win.rfind(b"MOSTRA PETIZIONE\n")
    if last < 0:
        return None
    return (win[:last] + b"CRETINO!\n") * (ROUNDS - 1) + win


WALK = [
    "S", "E", "N", "B",            # 11 -> 3 -> 6 -> 7 -> 11
    "O", "ESAMINA", "E",           # 11 -> 14 -> 11
    "E", "INVENTARIO", "O",        # 11 -> 12 -> 11
    "B", "GUARDA", "A",            # 11 -> 18 -> 11
    "LASCIA OROLOGIO", "PRENDI L'OROLOGIO", "CONTA FIRME", "?",
    "AIUTO\n ",                    # the summary waits for the space bar
    "XYZ", "PRENDI XYZ", "PARLA", "BEVI", "PRENDERE", "N",
]


def afternoons():
    # The title screen, the introduction and the first pause; 299 commands that
    # neither spend nor give back time; the three pauses of the failure story and
    # yes to playing again.
    one = "   " + "".join(WALK[i % len(WALK)] + "\n" for i in range(299)) + "   S\n"
    return (one * 4 + "   BASTA\nS\n").encode()


def main():
    source, output = sys.argv[1], sys.argv[2]
    win = os.path.join(source, "tests", "transcripts", "story", "win.in")
    keys = winning_rounds(keyboard(win)) if os.path.exists(win) else None
    with open(output, "wb") as f:
        f.write(keys if keys is not None else afternoons())


main()
