#!/usr/bin/env bash
# A save removes the temporary files that dead saves left beside SITUAZ.SIT, and
# never one that a game still holds, also when that game runs in another PID
# namespace (a container on the same host name), where its process id means
# nothing here. The live game's file is named after a process id that has no
# process in this namespace, as happens to it from here; it holds the file's lock,
# as a game saving now does. The dead game's file holds no lock.
#
# A new PID namespace needs root or user namespaces; where it cannot be made the
# test is skipped (and fails under CI=true, which runs as root).
# Usage: save_leftovers.sh GAME
set -euo pipefail
source "$(dirname "$0")/skip.bash"
game=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
command -v flock >/dev/null || skip_unless_ci "flock (util-linux) is missing"
unshare --pid --fork true 2>/dev/null || skip_unless_ci "a new PID namespace cannot be made here"

scratch=$(mktemp -d)
holder=
cleanup() {
  cd /
  # unshare waits for its child with SIGTERM ignored; its death takes the namespace.
  if [ -n "$holder" ]; then kill -KILL "$holder" 2>/dev/null || true; wait "$holder" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT
cd "$scratch"

# The host as the game writes it into the name: letters, digits, '-' and '.' kept.
host=$(uname -n | tr -c 'A-Za-z0-9.\n-' '_' | cut -c1-64)
sh -c 'exit 0' &
gone=$!
wait "$gone"
live=SITUAZ.SIT.$host.$gone.Live01
dead=SITUAZ.SIT.$host.$gone.Dead01
echo x > "$dead"

unshare --pid --fork --kill-child flock "$live" sh -c 'echo locked > ready; exec sleep 60' > /dev/null 2>&1 &
holder=$!
for _ in $(seq 100); do [ -e ready ] && break; sleep 0.05; done
[ -e ready ] || { echo "FAIL: the game in the other namespace never took its lock"; exit 1; }

screen=$(printf '   SALVA\n' | "$game" --plain)
status=0
if [[ $screen == *"Non posso salvare"* ]]; then
  echo "FAIL: the save failed: $(grep 'Non posso' <<< "$screen")"
  status=1
fi
grep -q '^11,299,0,2,' SITUAZ.SIT || { echo "FAIL: SITUAZ.SIT does not hold the save"; status=1; }
[ -e "$live" ] || { echo "FAIL: the live game's temporary file in another namespace was removed"; status=1; }
[ ! -e "$dead" ] || { echo "FAIL: the dead game's temporary file is still there"; status=1; }
[ $status -eq 0 ] && echo "the live game's file stayed, the dead one's went"
exit $status
