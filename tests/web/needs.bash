# Shared by the browser tests' scripts: what they need on this machine. Each
# missing tool skips the test (exit 77, with one line saying why); with CI=true
# it fails instead (tests/scripts/skip.bash).
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$root/tests/scripts/skip.bash"
command -v emcc >/dev/null || skip_unless_ci "no emcc (apt-get install emscripten)"
command -v chromium >/dev/null || command -v chromium-browser >/dev/null ||
  skip_unless_ci "no chromium (apt-get install chromium)"
command -v node >/dev/null || skip_unless_ci "no node (apt-get install nodejs)"
[ -e "$root/web/node_modules/playwright-core/package.json" ] ||
  skip_unless_ci "no npm packages in web/ (cd web && npm ci)"
