#!/usr/bin/env bash
# SALVA where other users can plant links: one table, played once by root and once
# by an ordinary player (uid 4242), with another user (4243) and the folder's owner
# (4244) beside them. A link is followed only where the kernel's protected-symlinks
# rule would follow it, whatever that rule is set to on this machine: outside a
# sticky folder writable by everyone, or when the link is the player's or the
# folder's owner's. Only a regular file is ever replaced, another user's file keeps
# its owner, and a refused save changes nothing at all.
#
# It needs root and setpriv, to act as the three users; without them it is skipped
# (and fails under CI=true, which runs as root). With CUNICOLARIA_BOTH_LINK_RULES=1
# the table is played a second time with /proc/sys/fs/protected_symlinks switched
# the other way (tests/scripts/link_rule.bash), and the setting is put back
# however the test ends.
# Usage: save_links.sh GAME
set -euo pipefail
source "$(dirname "$0")/skip.bash"
built=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")

[ "$(id -u)" -eq 0 ] || skip_unless_ci "acting as three users needs root"
command -v setpriv >/dev/null || skip_unless_ci "setpriv (util-linux) is missing"
setpriv --reuid 4242 --regid 4242 --clear-groups -- true 2>/dev/null ||
  skip_unless_ci "setpriv cannot switch to another user here"

other=4243
folder_owner=4244
source "$(dirname "$0")/link_rule.bash"
scratch=$(mktemp -d)
chmod 755 "$scratch"
cleanup() {
  cd /
  rm -rf "$scratch"
  restore_link_rule
}
trap cleanup EXIT
# Where every user may run it, whatever folder the build is in.
game=$scratch/cunicolaria
cp "$built" "$game"
chmod 755 "$game"
umask 022

as() {
  local uid=$1
  shift
  if [ "$uid" -eq 0 ]; then "$@"; else setpriv --reuid "$uid" --regid "$uid" --clear-groups -- "$@"; fi
}

# Every name under the row's folders, with its kind, owner, group, mode, where a
# link leads, and a regular file's contents.
snapshot() {
  local path
  find "$base" -mindepth 1 -path "$base/out" -prune -o -printf '%p %y %U %G %m %l\n' | sort |
    while read -r path rest; do
      if [ -f "$path" ] && [ ! -L "$path" ]; then
        echo "$path $rest $(md5sum < "$path" | cut -c1-32)"
      else
        echo "$path $rest"
      fi
    done
}

# The rows: folder (sticky: 1777, open: 0777 without the sticky bit; both the
# folder owner's), who made SITUAZ.SIT as a link (none: the target itself stands
# there), what the link leads to, and what SALVA must do.
#   regular, regular-other, regular-owner: a file of the player, of the other user,
#     of the folder's owner (the last two writable by everyone)
#   setgid: the player's file in mode 2660
#   fifo, device (a copy of /dev/null), folder, dangling (nothing there yet)
#   chain: a link of the player's, leading to nothing yet (hop2 is made)
#   loop: a link of the player's that leads to itself
#   foreign-hop: a link of the other user's in the shared folder, leading on to the
#     player's file
rows=(
  "sticky other regular refused:SITUAZ.SIT è un collegamento di un altro utente"
  "sticky other dangling refused:SITUAZ.SIT è un collegamento di un altro utente"
  "sticky other chain refused:SITUAZ.SIT è un collegamento di un altro utente"
  "sticky other fifo refused:SITUAZ.SIT è un collegamento di un altro utente"
  "sticky other loop refused:SITUAZ.SIT è un collegamento di un altro utente"
  "sticky player foreign-hop refused:SITUAZ.SIT rimanda a un collegamento di un altro utente"
  "sticky player regular saved"
  "sticky owner regular saved"
  "sticky player dangling saved"
  "sticky player chain saved"
  "open other regular saved"
  "open other dangling saved"
  "sticky player fifo refused:SITUAZ.SIT non è un file vero e proprio"
  "sticky player device refused:SITUAZ.SIT non è un file vero e proprio"
  "open player folder refused:SITUAZ.SIT è una cartella, non un file"
  "open player loop refused:SITUAZ.SIT rimanda a troppi collegamenti simbolici (forse in cerchio)"
  "open player regular-other saved"
  "open player setgid saved"
  "sticky none regular-other refused:SITUAZ.SIT è di un altro utente"
  "sticky none regular-owner saved"
  "sticky none regular saved"
  "sticky none fifo refused:SITUAZ.SIT non è un file vero e proprio"
  "sticky none device refused:SITUAZ.SIT non è un file vero e proprio"
)

failures=0
row_failed=0
fail() {
  echo "FAIL ($1): $2"
  row_failed=1
}

# Makes what `kind` says at `path`, for the player `player`.
make_target() {
  local kind=$1 path=$2 player=$3
  case $kind in
    regular) echo x > "$path"; chown "$player:$player" "$path"; chmod 644 "$path" ;;
    regular-other) echo x > "$path"; chown "$other:$other" "$path"; chmod 666 "$path" ;;
    regular-owner) echo x > "$path"; chown "$folder_owner:$folder_owner" "$path"; chmod 666 "$path" ;;
    setgid) echo x > "$path"; chown "$player:$player" "$path"; chmod 2660 "$path" ;;
    fifo) mkfifo "$path"; chown "$player" "$path" ;;
    device) mknod "$path" c 1 3; chown "$player" "$path" ;;
    folder) mkdir "$path"; chown "$player" "$path" ;;
    dangling) ;;
    chain) as "$player" ln -s hop2 "$path" ;;
    loop) as "$player" ln -s "$(basename "$path")" "$path" ;;
    foreign-hop) echo x > "$path"; chown "$player:$player" "$path"; chmod 644 "$path" ;;
  esac
}

play_row() {
  local player=$1 row=$2
  local folder link kind expect
  read -r folder link kind expect <<< "$row"
  expect=${row#* * * }
  local label="player $player: $row"
  base=$scratch/row
  rm -rf "$base"
  mkdir "$base"
  local shared=$base/shared mine=$base/mine
  mkdir "$shared" "$mine"
  chown "$folder_owner:$folder_owner" "$shared"
  if [ "$folder" = sticky ]; then chmod 1777 "$shared"; else chmod 0777 "$shared"; fi
  chown "$player:$player" "$mine"

  local final
  local link_owner=
  case $link in
    player) link_owner=$player ;;
    other) link_owner=$other ;;
    owner) link_owner=$folder_owner ;;
  esac
  if [ -z "$link_owner" ]; then
    make_target "$kind" "$shared/SITUAZ.SIT" "$player"
    final=$shared/SITUAZ.SIT
  elif [ "$kind" = foreign-hop ]; then
    make_target "$kind" "$mine/target" "$player"
    as "$other" ln -s "$mine/target" "$shared/hop1"
    as "$link_owner" ln -s "$shared/hop1" "$shared/SITUAZ.SIT"
    final=$mine/target
  else
    make_target "$kind" "$mine/target" "$player"
    as "$link_owner" ln -s "$mine/target" "$shared/SITUAZ.SIT"
    final=$mine/target
    [ "$kind" = chain ] && final=$mine/hop2
  fi
  local before owner_before mode_before
  before=$(snapshot)
  owner_before=$(stat -c %u "$final" 2>/dev/null || echo "$player")
  mode_before=$(stat -c %a "$final" 2>/dev/null || echo 644)

  mkdir "$base/out"
  (cd "$shared" && printf '   SALVA\n' | as "$player" "$game" --plain > "$base/out/screen" 2>&1) ||
    { fail "$label" "the game ended with status $?"; return; }
  # A reason too long for the message's first line stands whole on the next one.
  local said
  said=$(tr '\n' ' ' < "$base/out/screen")

  case $expect in
    refused:*)
      local reason=${expect#refused:}
      [[ $said == *"Non posso salvare la partita: $reason. "* ]] ||
        fail "$label" "no refusal \"$reason\"; the screen says: $(grep -A1 'Non posso' "$base/out/screen" | tr '\n' ' ')"
      [ "$(snapshot)" = "$before" ] || fail "$label" "a refused save changed something: $(diff <(echo "$before") <(snapshot) | tr '\n' ' ')"
      # RIPRENDI refuses the same: another user's link, a FIFO, a device.
      if [[ $reason == *"collegamento di un altro utente" || $reason == *"file vero e proprio" ]]; then
        (cd "$shared" && printf '   RIPRENDI\n' | as "$player" "$game" --plain > "$base/out/load" 2>&1) ||
          { fail "$label" "RIPRENDI ended with status $?"; return; }
        said=$(tr '\n' ' ' < "$base/out/load")
        [[ $said == *"Non posso riprendere la partita: $reason. "* ]] ||
          fail "$label" "RIPRENDI gave no refusal \"$reason\": $(grep -A1 'Non posso' "$base/out/load" | tr '\n' ' ')"
      fi
      ;;
    saved)
      [[ $said != *"Non posso"* ]] ||
        fail "$label" "refused: $(grep -A1 'Non posso' "$base/out/screen" | tr '\n' ' ')"
      if ! grep -q '^11,299,0,2,' "$final" 2>/dev/null; then
        fail "$label" "$final does not hold the saved game"
        return
      fi
      [ -f "$final" ] && [ ! -L "$final" ] || fail "$label" "$final is not a regular file"
      [ "$(stat -c %u "$final")" = "$owner_before" ] ||
        fail "$label" "$final changed owner from $owner_before to $(stat -c %u "$final")"
      [ "$(stat -c %a "$final")" = "$mode_before" ] ||
        fail "$label" "$final changed mode from $mode_before to $(stat -c %a "$final")"
      # Nothing else changed, and nothing was left behind.
      [ "$(snapshot | grep -v "^$final ")" = "$(grep -v "^$final " <<< "$before")" ] ||
        fail "$label" "more than $final changed: $(diff <(grep -v "^$final " <<< "$before") <(snapshot | grep -v "^$final ") | tr '\n' ' ')"
      ;;
  esac
}

play_table() {
  echo "protected_symlinks is $(link_rule)"
  local player row
  for player in 0 4242; do
    for row in "${rows[@]}"; do
      row_failed=0
      play_row "$player" "$row"
      failures=$((failures + row_failed))
    done
  done
}

play_table
rows_played=$((${#rows[@]} * 2))
if [ "${CUNICOLARIA_BOTH_LINK_RULES:-}" = 1 ] && hold_link_rule &&
  set_link_rule $((1 - link_rule_at_start)); then
  play_table
  restore_link_rule
  rows_played=$((rows_played * 2))
fi
if [ $failures -gt 0 ]; then
  echo "$failures of $rows_played rows failed"
  exit 1
fi
echo "all $rows_played rows as expected"
