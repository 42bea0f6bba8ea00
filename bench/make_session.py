#!/usr/bin/env python3
"""Writes bench/long_session.txt: the keyboard of a long plain-mode session.

Four whole afternoons in a row: a walk of ordinary commands (moving, taking and
dropping, looking, the inventory, counting, help, unknown words, talking) that
neither spends nor gives back time, 299 commands each, then the sunset with the
failure story, the score, and yes to playing again, which starts the game over
(title and introduction included). The walk starts and ends in room 11.
Usage: bench/make_session.py > bench/long_session.txt
"""
import sys

WALK = [
    "S", "E", "N", "B",            # 11 -> 3 -> 6 -> 7 -> 11
    "O", "ESAMINA", "E",           # 11 -> 14 -> 11
    "E", "INVENTARIO", "O",        # 11 -> 12 -> 11
    "B", "GUARDA", "A",            # 11 -> 18 -> 11
    "LASCIA OROLOGIO", "PRENDI L'OROLOGIO", "CONTA FIRME", "?",
    "AIUTO\n ",                    # the summary waits for the space bar
    "XYZ", "PRENDI XYZ", "PARLA", "BEVI", "PRENDERE", "N",
]
AFTERNOONS = 4
COMMANDS_PER_AFTERNOON = 299


def afternoon():
    keys = ["   "]  # the title screen, the introduction and the first pause
    for i in range(COMMANDS_PER_AFTERNOON):
        keys.append(WALK[i % len(WALK)] + "\n")
    keys.append("   ")  # the three pauses of the failure story
    keys.append("S\n")  # play again
    return "".join(keys)


sys.stdout.write(afternoon() * AFTERNOONS + "   BASTA\nS\n")
