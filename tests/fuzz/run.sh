#!/usr/bin/env bash
# Runs one fuzz target for a bounded time, then stops.
#
#   tests/fuzz/run.sh fuzz_game|fuzz_saved_game|fuzz_loader SECONDS
#
# Builds the fuzz build first if needed (clang-14, with AddressSanitizer and
# UndefinedBehaviorSanitizer; set FUZZ_BUILD to choose its folder, build-fuzz by
# default, and CUNICOLARIA_WERROR=ON to make its warnings errors). The committed
# seeds and regression inputs are read, never written: new inputs go to a scratch
# corpus in the build folder. A crash leaves its input in <build>/artifacts/<target>/
# and the status is non-zero; keep that input as tests/fuzz/regressions/<target>/<name>
# once the fault is fixed.
# Extra arguments after SECONDS go to libFuzzer (for example -jobs=4 -workers=4).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
if [ $# -lt 2 ]; then
  echo "usage: $0 fuzz_game|fuzz_saved_game|fuzz_loader SECONDS [libFuzzer options]" >&2
  exit 2
fi
target=$1
seconds=$2
shift 2
case $target in
  fuzz_game) max_len=8192 ;;
  fuzz_saved_game) max_len=2048 ;;
  fuzz_loader) max_len=16384 ;;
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
if ! cmake --build "$build" --target "$target" -j"$(nproc)" >"$build/fuzz-build.log" 2>&1; then
  cat "$build/fuzz-build.log" >&2
  echo "The fuzz target did not build; if the link misses libFuzzer:" \
       "apt-get install -y libfuzzer-14-dev" >&2
  exit 2
fi

corpus=$build/corpus/$target
artifacts=$build/artifacts/$target
mkdir -p "$corpus" "$artifacts"
seeds=("$here/corpus/$target")
[ -d "$here/regressions/$target" ] && seeds+=("$here/regressions/$target")

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
"$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
  -max_len="$max_len" -dict="$here/$target.dict" -artifact_prefix="$artifacts/" \
  -print_final_stats=1 "$@" "$corpus" "${seeds[@]}" || status=$?
if [ $status -ne 0 ]; then
  echo "$target found a fault; its input is in $artifacts/" >&2
fi
exit $status
