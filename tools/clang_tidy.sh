#!/usr/bin/env bash
# Lints every tracked C++ source that a build compiles, with clang-tidy-14 and the
# checks of .clang-tidy; any finding is an error. Usage: tools/clang_tidy.sh
# [BUILD_FOLDER] (default build; configured by CMake, which writes the
# compile_commands.json the lint reads). JOBS sets how many files run at once
# (default: the machine's processors).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
database=$build/compile_commands.json
if ! command -v clang-tidy-14 >/dev/null; then
  echo "clang-tidy-14 is needed: apt-get install -y clang-tidy-14" >&2
  exit 2
fi
if [ ! -f "$database" ]; then
  echo "$database is missing: configure $build with CMake first" >&2
  exit 2
fi
# Every tracked header is one that the header filter of .clang-tidy lints: a
# header in a folder the filter leaves out would never be looked at.
filter=$(sed -n "s/^HeaderFilterRegex: '\(.*\)'$/\1/p" "$root/.clang-tidy")
if [ -z "$filter" ]; then
  echo ".clang-tidy has no HeaderFilterRegex that this script can read" >&2
  exit 2
fi
unfiltered=$(cd "$root" && git ls-files '*.h' | sed "s|^|$root/|" | grep -Ev -- "$filter" || true)
if [ -n "$unfiltered" ]; then
  printf '%s\n' "$unfiltered"
  echo "the headers above are outside HeaderFilterRegex in .clang-tidy: add their folder" >&2
  exit 1
fi
# The compiled sources of the project itself, not the build's generated ones.
mapfile -t sources < <(
  comm -12 <(cd "$root" && git ls-files '*.cpp' | sed "s|^|$root/|" | sort) \
           <(python3 -c 'import json, sys
for entry in json.load(open(sys.argv[1])): print(entry["file"])' "$database" | sort -u))
if [ ${#sources[@]} -eq 0 ]; then
  echo "no source of $root is in $database" >&2
  exit 2
fi
status=0
printf '%s\0' "${sources[@]}" |
  xargs -0 -n 1 -P "${JOBS:-$(nproc)}" clang-tidy-14 --quiet -p "$build" 2>/dev/null || status=$?
if [ $status -ne 0 ]; then
  echo "clang-tidy found the problems above (the checks are in .clang-tidy)"
  exit 1
fi
echo "${#sources[@]} files clean"
