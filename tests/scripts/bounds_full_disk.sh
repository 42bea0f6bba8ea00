#!/usr/bin/env bash
# SALVA on a full disk: a small tmpfs, filled to the last byte, holding an earlier
# SITUAZ.SIT. The save must fail with one line saying so, leave the earlier file
# exactly as it was and no temporary file behind, and the game must go on.
# Mounting needs the right to mount; where there is none the test is skipped (the
# same fault is injected into the file service by the unit tests). CI runs as
# root, where the mount must work.
# Usage: bounds_full_disk.sh GAME
set -euo pipefail
source "$(dirname "$0")/skip.bash"
game=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
scratch=$(mktemp -d)
disk=$scratch/disk
mkdir "$disk"
mounted=0
cleanup() {
  cd /
  if [ $mounted -eq 1 ]; then umount "$disk"; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

if ! mount -t tmpfs -o size=64k,mode=0755 tmpfs "$disk" 2>/dev/null; then
  [ "$(id -u)" -eq 0 ] || skip "a tmpfs cannot be mounted without root"
  skip_unless_ci "a tmpfs cannot be mounted here, although as root"
fi
mounted=1
cd "$disk"

# The earlier saved game: the first turn of a new game.
printf '   SALVA\n' | "$game" --plain > /dev/null
cp SITUAZ.SIT "$scratch/earlier.sit"

# Fill the disk to the last byte.
dd if=/dev/zero of=filler bs=4096 2>/dev/null || true
dd if=/dev/zero of=filler2 bs=1 2>/dev/null || true
if printf x > probe 2>/dev/null && [ -s probe ]; then
  echo "FAIL: the disk could not be filled"
  exit 1
fi
rm -f probe

status=0
printf '   E\nSALVA\nO\nINVENTARIO\n' | timeout 20 "$game" --plain > "$scratch/screen.txt" 2> "$scratch/errors.txt" ||
  status=$?
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
[ $status -eq 0 ] || fail "the game ended with status $status"
[ ! -s "$scratch/errors.txt" ] || fail "the game wrote on stderr: $(head -c 300 "$scratch/errors.txt")"
grep -q '^Non posso salvare la partita: il disco è pieno\.$' "$scratch/screen.txt" ||
  fail "no line saying that the disk is full"
cmp -s SITUAZ.SIT "$scratch/earlier.sit" || fail "the earlier SITUAZ.SIT changed"
leftovers=$(find . -maxdepth 1 -name 'SITUAZ.SIT?*' | wc -l)
[ "$leftovers" -eq 0 ] || fail "a temporary file was left behind"
grep -q '^Possiedi:' "$scratch/screen.txt" || fail "the game did not go on after the failed save"
[ $failures -eq 0 ] && echo "full disk: the save failed cleanly and the game went on"
[ $failures -eq 0 ]
