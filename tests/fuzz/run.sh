#!/usr/bin/env bash
# Runs one fuzz target, or all four side by side, for a bounded time, then stops.
#
#   tests/fuzz/run.sh fuzz_game|fuzz_saved_game|fuzz_loader|fuzz_kept_history|all SECONDS
#
# Builds the fuzz build first if needed (clang-14, with AddressSanitizer and
# UndefinedBehaviorSanitizer; set FUZZ_BUILD to choose its folder, build-fuzz by
# default, and CUNICOLARIA_WERROR=ON to make its warnings errors). The committed
# seeds and regression inputs are read, never written: new inputs go to a scratch
# corpus in the build folder. A crash leaves its input in <build>/artifacts/<target>/
# and the status is non-zero; keep that input as tests/fuzz/regressions/<target>/<name>
# once the fault is fixed.
# With all, the four targets are built at once and then run at the same time, each
# with its output in <build>/<target>.log; what each found is printed when all
# four are done.
# Extra arguments after SECONDS go to libFuzzer (for example -jobs=4 -workers=4).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
if [ $# -lt 2 ]; then
  echo "usage: $0 fuzz_game|fuzz_saved_game|fuzz_loader|fuzz_kept_history|all SECONDS [libFuzzer options]" >&2
  exit 2
fi
target=$1
seconds=$2
shift 2
all_targets=(fuzz_game fuzz_saved_game fuzz_loader fuzz_kept_history)
case $target in
  all) targets=("${all_targets[@]}") ;;
  fuzz_game | fuzz_saved_game | fuzz_loader | fuzz_kept_history) targets=("$target") ;;
  *) echo "unknown target: $target" >&2; exit 2 ;;
esac
build=${FUZZ_BUILD:-$root/build-fuzz}

# The compiler and its libFuzzer come as a pair of one version.
if ! command -v clang++-14 >/dev/null; then
  echo "clang++-14 is needed: apt-get install -y clang-14 libfuzzer-14-dev" >&2
  exit 2
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -DCUNICOLARIA_FUZZ=ON \
    -DCUNICOLARIA_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCUNICOLARIA_WERROR="${CUNICOLARIA_WERROR:-OFF}" >/dev/null
fi
if ! cmake --build "$build" --target "${targets[@]}" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" \
    >"$build/fuzz-build.log" 2>&1; then
  cat "$build/fuzz-build.log" >&2
  echo "The fuzz target did not build; if the link misses libFuzzer:" \
       "apt-get install -y libfuzzer-14-dev" >&2
  exit 2
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# fuzz TARGET [libFuzzer options]: runs one target for the time given.
fuzz() {
  local target=$1 max_len
  shift
  case $target in
    fuzz_game) max_len=8192 ;;
    fuzz_saved_game) max_len=2048 ;;
    fuzz_loader) max_len=16384 ;;
    fuzz_kept_history) max_len=16384 ;;
  esac
  local corpus=$build/corpus/$target artifacts=$build/artifacts/$target
  mkdir -p "$corpus" "$artifacts"
  local seeds=("$here/corpus/$target")
  [ -d "$here/regressions/$target" ] && seeds+=("$here/regressions/$target")
  local status=0
  "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -max_len="$max_len" -dict="$here/$target.dict" -artifact_prefix="$artifacts/" \
    -print_final_stats=1 "$@" "$corpus" "${seeds[@]}" || status=$?
  if [ $status -ne 0 ]; then
    echo "$target found a fault; its input is in $artifacts/" >&2
  fi
  return $status
}

if [ "$target" != all ]; then
  fuzz "$target" "$@"
  exit
fi

pids=()
for t in "${targets[@]}"; do
  fuzz "$t" "$@" >"$build/$t.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  log=$build/$t.log
  if wait "${pids[$i]}"; then
    echo "$t: no fault in $seconds seconds ($(grep -c '^#' "$log") progress lines)"
    tail -n 3 "$log"
  else
    echo "$t: FAULT (its whole output is in $log)"
    tail -n 80 "$log"
    status=1
  fi
done
exit $status
