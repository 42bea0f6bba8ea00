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
# Python's own server, told the types of the game's module and of the manifest.
exec python3 - "$port" "$site" <<'PYTHON'
import functools
import http.server
import sys

port, site = int(sys.argv[1]), sys.argv[2]
handler = http.server.SimpleHTTPRequestHandler
handler.extensions_map.update({
    ".js": "text/javascript",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
})
server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(handler, directory=site))
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
PYTHON
