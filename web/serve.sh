#!/usr/bin/env bash
# Serves the web edition built by web/build.sh on this machine only.
# Usage: web/serve.sh [PORT] [BUILD_FOLDER]   (defaults 8080 and build-web)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
port="${1:-8080}"
site="${2:-$root/build-web}/site"
if [ ! -e "$site/index.html" ]; then
  echo "No web edition in $site: build it first with web/build.sh" >&2
  exit 1
fi
echo "Cunicolaria: http://localhost:$port/ (Ctrl-C to stop)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
