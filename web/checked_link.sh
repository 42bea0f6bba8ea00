#!/usr/bin/env bash
# The web edition's link, checked: runs the link command given as arguments, and
# fails it when Asyncify says that an entry of the never-waits list in
# web/CMakeLists.txt names no function of the program (the code moved on, and
# the entry no longer keeps anything out). The failed link's output is removed,
# so that the next build links again rather than taking it as done.
# Usage (CMake's link launcher): checked_link.sh OUTPUT LINK_COMMAND...
set -uo pipefail
output=$1
shift
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$@" 2>"$log"
status=$?
cat "$log" >&2
if [ $status -eq 0 ] && grep -q '^warning: Asyncify removelist contained a non-' "$log"; then
  echo "error: the never-waits list of web/CMakeLists.txt has entries that match no" \
       "function (above): take them out" >&2
  rm -f "$output.js" "$output.wasm"
  status=1
fi
exit $status
