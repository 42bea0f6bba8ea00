#!/usr/bin/env bash
# The benchmark of the plain mode: prints the figures beside their targets.
# It is not a test and fails on nothing but a build error.
#
#   bench/run.sh            (BENCH_BUILD chooses the build folder, build-bench by default)
#
# - start-up to the first prompt, in instructions (callgrind, up to the first line
#   read) for the whole process and less an empty program's, and in wall time;
# - the cost of a command over a long session (bench/make_session.py: the winning
#   game again and again through the restart, over a thousand commands), in
#   instructions (the session's count less a run that stops at the first prompt,
#   divided by the commands) and in wall time;
# - peak resident memory of the whole session, and of an afternoon held at the
#   watch for 6,000 turns (the history of the afternoon at its bound);
# - SUGGERIMENTO, the plan of the afternoon and its reply, at the first prompt of a
#   new game, where the plan's search is the widest: in instructions (a run that
#   asks for one hint less a run that stops at the first prompt) and wall time.
# Instruction counts need valgrind, the peak /usr/bin/time (Debian: valgrind, time).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BENCH_BUILD:-$root/build-bench}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCUNICOLARIA_BENCH=ON -DCUNICOLARIA_TESTS=OFF >/dev/null
fi
cmake --build "$build" -j"$(nproc)" \
  --target cunicolaria cunicolaria_bench cunicolaria_empty_main bench_session >/dev/null
game=$build/cunicolaria
empty=$build/bench/cunicolaria_empty_main
session=$build/bench/long_session.txt
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
printf '   ' > first_prompt.txt  # the title screen, the introduction, the first pause
printf '   SUGGERIMENTO\n' > first_hint.txt

# The commands typed at the prompt in the session (not the answers nor the spaces).
"$game" --plain < "$session" > session_screen.txt
commands=$(python3 -c '
import sys
screen = open(sys.argv[1], encoding="utf-8").read()
prompt = "Cosa devo fare ? "
print(sum(1 for part in screen.split(prompt)[1:] if part and part[0] != "\n"))
' session_screen.txt)

totals() {  # the instructions counted in callgrind output files
  awk '/^totals:/ { sum += $2 } END { print sum + 0 }' "$@"
}

rows=()
row() { rows+=("$(printf '%-58s %14s   %s' "$1" "$2" "$3")"); }
grouped() { echo "$1" | sed -e ':a' -e 's/\B[0-9]\{3\}\>/,&/' -e 'ta'; }

if command -v valgrind >/dev/null; then
  cg() { valgrind --tool=callgrind --callgrind-out-file="$1" "${@:2}" 2>/dev/null; }
  cg empty.cg "$empty"
  cg start.cg --dump-before='cunicolaria::PlainConsole::read_line*' "$game" --plain \
    < first_prompt.txt > /dev/null
  cg session.cg "$game" --plain < "$session" > /dev/null
  empty_ir=$(totals empty.cg)
  start_ir=$(totals start.cg.1)         # up to the first line read
  start_run_ir=$(totals start.cg start.cg.1)
  session_ir=$(totals session.cg)
  inclusive() {  # the instructions of a function and all it calls, up to the first prompt
    callgrind_annotate --inclusive=yes start.cg.1 2>/dev/null |
      awk -v f="$1" 'index($0, f) && !found { gsub(",", "", $1); found = $1 } END { print found + 0 }'
  }
  loader_ir=$(inclusive "rtld.c:_dl_start ")
  main_ir=$(inclusive "main.cpp:main ")
  per_command=$(( (session_ir - start_run_ir) / commands ))
  row "start-up to the first prompt, instructions" "$(grouped "$start_ir")" "target < 500,000"
  row "  of which the dynamic loader (ld.so)" "$(grouped "$loader_ir")" ""
  row "  of which the game's own, from main()" "$(grouped "$main_ir")" ""
  row "  an empty program, for comparison" "$(grouped "$empty_ir")" ""
  row "a command, instructions (average of $commands)" "$(grouped "$per_command")" \
    "target < 15,000"
  cg hint.cg "$game" --plain < first_hint.txt > /dev/null
  hint_ir=$(( $(totals hint.cg) - start_run_ir ))
  row "SUGGERIMENTO at the first prompt, instructions" "$(grouped "$hint_ir")" \
    "well under 1 ms"
else
  row "instructions" "(no valgrind)" ""
fi

# Wall time: in process, by the Google Benchmark program, and as whole processes.
"$build/bench/cunicolaria_bench" --benchmark_format=json > bench.json 2>/dev/null
python3 - bench.json "$game" first_prompt.txt >> rows.txt <<'PY'
import json
import subprocess
import sys
import time
runs = {b["name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
start = runs["StartUpToFirstPrompt"]
session = runs["LongSession"]
print(f"start-up to the first prompt, wall time in process|{start['real_time']:.1f} us|")
keys = open(sys.argv[3], "rb").read()
times = []
for _ in range(30):
    t = time.perf_counter()
    subprocess.run([sys.argv[2], "--plain"], input=keys, stdout=subprocess.DEVNULL, check=True)
    times.append(time.perf_counter() - t)
times.sort()
print(f"  a whole process to the first prompt and out (median)|{times[15] * 1000:.2f} ms|")
print(f"a command, wall time in process|{session['per_command'] * 1e6:.2f} us|")
for name, what, target in (("Hint/0", "at the first prompt", "target < 1,000 us"),
                           ("Hint/8", "eight commands on", "")):
    print(f"SUGGERIMENTO {what}, wall time in process|{runs[name]['real_time']:.1f} us|{target}")
PY
while IFS='|' read -r what value target; do row "$what" "$value" "$target"; done < rows.txt

if [ -x /usr/bin/time ]; then
  /usr/bin/time -f %M -o peak.txt "$game" --plain < "$session" > /dev/null
  row "peak resident memory, the whole session" "$(cat peak.txt) KiB" "target < 4,096 KiB"
  # An afternoon that never ends: the watch gives its minute back, so the history
  # of the afternoon fills up to its bound.
  { printf '   '; for _ in $(seq 6000); do echo 'GUARDA OROLOGIO'; done; } > watch.txt
  /usr/bin/time -f %M -o peak.txt "$game" --plain < watch.txt > /dev/null
  row "peak resident memory, 6,000 turns at the watch" "$(cat peak.txt) KiB" "target < 4,096 KiB"
else
  row "peak resident memory" "(no /usr/bin/time)" ""
fi

echo "Cunicolaria $("$game" --version | head -n 1 | cut -d' ' -f2), $(uname -m), $(c++ --version | head -1)"
printf '%s\n' "${rows[@]}"
