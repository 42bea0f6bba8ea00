#!/usr/bin/env bash
# RIPRENDI while another user swaps SITUAZ.SIT, in a sticky folder writable by
# everyone, between a link to a file only the player may read and nothing at all,
# as fast as it can: whatever RIPRENDI finds (the link, refused, or no file), it
# never reads through the link. The file behind the link is a saved game with an
# object where none can be, so that reading it would show in the refusal.
#
# Played by root and by an ordinary player (uid 4242) with the kernel's
# protected-symlinks rule at 0, where the kernel itself would follow such a link
# (tests/scripts/link_rule.bash); the rule is put back as it was however the test
# ends. Each player makes
# $CUNICOLARIA_RACE_ATTEMPTS attempts (10000 by default), within about 20 seconds.
# It needs root, setpriv and a Python that another user may run; without them it
# is skipped (and fails under CI=true, which runs as root).
# Usage: load_link_race.sh GAME
set -euo pipefail
source "$(dirname "$0")/skip.bash"
built=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")

[ "$(id -u)" -eq 0 ] || skip_unless_ci "acting as other users needs root"
command -v setpriv >/dev/null || skip_unless_ci "setpriv (util-linux) is missing"
setpriv --reuid 4242 --regid 4242 --clear-groups -- true 2>/dev/null ||
  skip_unless_ci "setpriv cannot switch to another user here"
python=
for candidate in /usr/bin/python3 "$(command -v python3 || true)"; do
  if [ -n "$candidate" ] &&
    setpriv --reuid 4243 --regid 4243 --clear-groups -- "$candidate" -c '' 2>/dev/null; then
    python=$candidate
    break
  fi
done
[ -n "$python" ] || skip_unless_ci "no python3 that another user can run"

source "$(dirname "$0")/link_rule.bash"
trap restore_link_rule EXIT
# Where the rule cannot be set it is played as it is: at 1 the kernel too refuses
# such a link, which proves less, but nothing may be read through it either way.
if ! { hold_link_rule && set_link_rule 0; }; then
  echo "protected_symlinks is $(link_rule) and cannot be set to 0 here: played as it is"
fi
other=4243
attempts=${CUNICOLARIA_RACE_ATTEMPTS:-10000}
scratch=$(mktemp -d)
chmod 755 "$scratch"
swapper=
cleanup() {
  [ -n "$swapper" ] && kill "$swapper" 2>/dev/null || true
  cd /
  rm -rf "$scratch"
  restore_link_rule
}
trap cleanup EXIT
game=$scratch/cunicolaria
cp "$built" "$game"
chmod 755 "$game"

# Swaps the name between a link and nothing until it is stopped.
cat > "$scratch/swap.py" <<'SWAP'
import os, sys
target, name = sys.argv[1], sys.argv[2]
while True:
    try:
        os.symlink(target, name)
        os.unlink(name)
    except OSError:
        pass
SWAP

failures=0
for player in 0 4242; do
  shared=$scratch/shared-$player
  mkdir -m 1777 "$shared"
  private=$scratch/private-$player
  mkdir -m 700 "$private"
  {
    for _ in $(seq 1 42); do printf ' 0 \r\n'; done
    printf ' 777777 \r\n11,299,0,2,0,0,0,0,0,0,0,0,0,0,0,0\r\n'
  } > "$private/secret"
  chmod 600 "$private/secret"
  chown -R "$player:$player" "$private"

  setpriv --reuid $other --regid $other --clear-groups -- \
    "$python" "$scratch/swap.py" "$private/secret" "$shared/SITUAZ.SIT" &
  swapper=$!
  # ANNULLA after each RIPRENDI keeps the clock where it was: the sunset never
  # comes, however many attempts are made.
  { printf '   '; for _ in $(seq 1 "$attempts"); do printf 'RIPRENDI\nANNULLA\n'; done; } > "$scratch/keys"
  status=0
  (cd "$shared" && timeout 20 setpriv --reuid "$player" --regid "$player" --clear-groups -- \
    "$game" --plain < "$scratch/keys" > "$scratch/screen-$player" 2>&1) || status=$?
  kill "$swapper" 2>/dev/null || true
  wait "$swapper" 2>/dev/null || true
  swapper=

  made=$(grep -c "Non posso riprendere la partita" "$scratch/screen-$player" || true)
  read_through=$(grep -c "777777" "$scratch/screen-$player" || true)
  refused=$(tr '\n' ' ' < "$scratch/screen-$player" | grep -o "collegamento di un altro utente" | wc -l)
  echo "player $player: $made attempts, $refused refused as another user's link, $read_through read through it"
  if [ "$status" -ne 0 ] && [ "$status" -ne 124 ]; then
    echo "FAIL (player $player): the game ended with status $status"
    failures=$((failures + 1))
  fi
  if [ "$read_through" -ne 0 ]; then
    echo "FAIL (player $player): RIPRENDI read the other user's link $read_through times"
    grep -m 3 -B1 "777777" "$scratch/screen-$player"
    failures=$((failures + 1))
  fi
  if [ "$made" -lt 1000 ]; then
    echo "FAIL (player $player): only $made attempts were made"
    failures=$((failures + 1))
  fi
done
[ $failures -eq 0 ] || exit 1
echo "no RIPRENDI read through another user's link"
