#!/usr/bin/env python3
"""Lists the action routines and timed events that the transcripts never reach.

Builds the game with coverage counters in a build folder of its own (by default
build-coverage/ in the checkout; give another to leave a read-only checkout
untouched), runs every transcript case, then reads gcov's counts for each function
bound to a routine number or a timer in the story's binders.
Usage: tools/routine_coverage.py [BUILD_FOLDER] [--no-build]
"""
import argparse
import json
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BINDING = re.compile(r"b\.(routines|timer_events)\[(\d+)\]\s*=\s*(\w+)\s*;")


def bindings():
    """(kind, number) -> (source file, function name) from every binder."""
    found = {}
    for folder in ("engine", "story"):
        for name in sorted(os.listdir(os.path.join(ROOT, folder))):
            if not name.endswith(".cpp"):
                continue
            path = os.path.join(ROOT, folder, name)
            for kind, number, function in BINDING.findall(open(path, encoding="utf-8").read()):
                found[(kind, int(number))] = (os.path.join(folder, name), function)
    return found


def executed_functions(build):
    """(source file, function base name) -> execution count, from gcov's JSON."""
    counts = {}
    gcda = []
    for dirpath, _, files in os.walk(build):
        gcda += [os.path.join(dirpath, f) for f in files if f.endswith(".gcda")]
    out = os.path.join(build, "gcov-json")
    os.makedirs(out, exist_ok=True)
    for path in gcda:
        result = subprocess.run(["gcov", "--json-format", "--stdout", path], cwd=out,
                                check=True, capture_output=True)
        for chunk in result.stdout.splitlines():
            if not chunk.strip():
                continue
            report = json.loads(chunk)
            for source in report.get("files", []):
                rel = os.path.relpath(os.path.realpath(source["file"]), ROOT) \
                    if os.path.isabs(source["file"]) else source["file"]
                for fn in source.get("functions", []):
                    base = fn.get("demangled_name", fn["name"]).replace("(anonymous namespace)", "")
                    base = re.sub(r"\(.*", "", base)
                    base = base.split("::")[-1]
                    key = (rel, base)
                    counts[key] = counts.get(key, 0) + fn.get("execution_count", 0)
    return counts


def remove_counts(build):
    for dirpath, _, files in os.walk(build):
        for f in files:
            if f.endswith(".gcda"):
                os.remove(os.path.join(dirpath, f))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default=os.path.join(ROOT, "build-coverage"),
                        help="the coverage build folder (default: build-coverage in the checkout)")
    parser.add_argument("--no-build", action="store_true",
                        help="read the counts the folder holds, without building or playing")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    if not args.no_build:
        jobs = str(os.cpu_count() or 2)
        subprocess.run(["cmake", "-S", ROOT, "-B", build, "-DCUNICOLARIA_COVERAGE=ON",
                        "-DCUNICOLARIA_TESTS=ON", "-DCMAKE_BUILD_TYPE=Debug"], check=True,
                       stdout=subprocess.DEVNULL)
        remove_counts(build)  # counts of an older build would not match the new objects
        subprocess.run(["cmake", "--build", build, "--target", "cunicolaria", "-j", jobs],
                       check=True, stdout=subprocess.DEVNULL)
        remove_counts(build)  # only the transcripts count
        subprocess.run(["ctest", "--test-dir", build, "-R", "^transcript/", "-j", jobs],
                       stdout=subprocess.DEVNULL)
    counts = executed_functions(build)
    missing = []
    for (kind, number), (source, function) in sorted(bindings().items()):
        if counts.get((source, function), 0) == 0:
            label = f"routine {number}" if kind == "routines" else f"timer_{number} event"
            missing.append(f"{label}: {function} ({source})")
    bound = bindings()
    print(f"{len(bound)} routines and events bound; {len(bound) - len(missing)} reached by the transcripts.")
    if missing:
        print("Never reached:")
        for line in missing:
            print("  " + line)
    else:
        print("Every routine and every timed event is reached.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
