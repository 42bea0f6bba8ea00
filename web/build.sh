#!/usr/bin/env bash
# Builds the web edition: the game compiled to WebAssembly and the page around it,
# as one folder of static files. Usage: web/build.sh [BUILD_FOLDER]
# (default build-web; the site is BUILD_FOLDER/site). Needs emcc (Debian's
# emscripten), CMake, and Ninja or make; with the npm packages of web/ installed
# (cd web && npm ci) the page is packed into index.html for a quicker first visit.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-web}"
# Debian's Emscripten finds its Node.js modules there.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
emcmake cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DCUNICOLARIA_TESTS=OFF >/dev/null
cmake --build "$build"
echo "The web edition is in $build/site"
