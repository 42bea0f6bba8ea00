#!/bin/bash
# The terminal's kept game where other users can reach its folder: one table,
# played by root and by an ordinary player (uid 4242), with another user (4243,
# the one who plants things) and the shared folder's owner (4244) beside them,
# the state folder in a sticky folder writable by everyone, as /tmp is. A folder
# that is not the player's alone (another user's, one others may write in, one
# reached through another user's link) is not used, and neither is a kept file or
# lock that is not a regular file of the player's: the game says why in one
# notice, keeps nothing, still plays, and BASTA ends it cleanly. Nothing outside
# the folder used changes: every file under the row's folders is listed with its
# owner, mode and checksum before and after.
#
# It needs root and setpriv, to act as the users; without them it is skipped (and
# fails under CI=true, which runs as root). Where /proc/sys/fs/protected_symlinks
# can be set, the table is played with it at 0 and at 1, and it is put back as it
# was however the test ends.
source "$(dirname "$0")/link_rule.bash"
source "$(dirname "$0")/terminal_lib.bash"

[[ $(id -u) -eq 0 ]] || skip_unless_ci "acting as other users needs root"
command -v setpriv >/dev/null || skip_unless_ci "setpriv (util-linux) is missing"
setpriv --reuid 4242 --regid 4242 --clear-groups -- true 2>/dev/null ||
  skip_unless_ci "setpriv cannot switch to another user here"
command -v flock >/dev/null || skip_unless_ci "flock (util-linux) is missing"
# A Python that the other user may run too (not one under root's home).
python=
for candidate in /usr/bin/python3 "$(command -v python3)"; do
  if setpriv --reuid 4243 --regid 4243 --clear-groups -- "$candidate" -c '' 2>/dev/null; then
    python=$candidate
    break
  fi
done
[[ -n $python ]] || skip_unless_ci "no python3 that another user can run"

KEEPS_STATE=1
other=4243
folder_owner=4244
holder=
cleanup_rule() {
  [[ -n $holder ]] && kill "$holder" 2>/dev/null
  restore_link_rule
  cleanup
}
trap cleanup_rule EXIT
switchable=1
hold_link_rule || switchable=0
# Every user must reach the game and the rows' folders.
chmod 755 "$WORK"
cp "$GAME" "$WORK/cunicolaria"
chmod 755 "$WORK/cunicolaria"
GAME=$WORK/cunicolaria
umask 022

as() {
  local uid=$1
  shift
  if [[ $uid -eq 0 ]]; then "$@"; else setpriv --reuid "$uid" --regid "$uid" --clear-groups -- "$@"; fi
}

QUIT="Vuoi smettere di giocare ?"
ATRIUM="Sei nell'atrio della palazzina degli uffici."

# Every name under the row's folders, with its kind, owner, group, mode, where a
# link leads, and a regular file's checksum; `leave` (a folder) is left out.
snapshot() {
  local leave=${1:-/nowhere} path
  find "$base" -mindepth 1 -path "$leave" -prune -o -printf '%p %y %U %G %m %l\n' | sort |
    while read -r path rest; do
      if [[ -f $path && ! -L $path && ! -p $path ]]; then
        echo "$path $rest $(md5sum < "$path" | cut -c1-32)"
      else
        echo "$path $rest"
      fi
    done
}

# The rows: a name, then what the game must say ("kept" where it keeps the game
# in the folder shown after it). $S is the shared sticky folder, the state home
# unless the row says otherwise; the player's home is $H, with a folder docs of
# the player's own files, and the other user's folder is $A.
rows=(
  "link-to-players-folder|La partita non sarà conservata in \$S/cunicolaria: la cartella è un collegamento di un altro utente; indica una cartella tua con XDG_STATE_HOME."
  "link-to-others-folder|La partita non sarà conservata in \$S/cunicolaria: la cartella è un collegamento di un altro utente; indica una cartella tua con XDG_STATE_HOME."
  "others-folder-0777|La partita non sarà conservata in \$S/cunicolaria: la cartella è dell'utente 4243, non tua; indica una cartella tua con XDG_STATE_HOME."
  "others-folder-0755|La partita non sarà conservata in \$S/cunicolaria: la cartella è dell'utente 4243, non tua; indica una cartella tua con XDG_STATE_HOME."
  "own-folder-0777|La partita non sarà conservata in \$S/cunicolaria: la cartella è scrivibile dal gruppo e da tutti; rendila solo tua con chmod 700 \$S/cunicolaria."
  "own-folder-0770|La partita non sarà conservata in \$S/cunicolaria: la cartella è scrivibile dal gruppo; rendila solo tua con chmod 700 \$S/cunicolaria."
  "link-in-the-state-home|La partita non sarà conservata in \$S/state/cunicolaria: \$S/state è un collegamento di un altro utente; indica una cartella tua con XDG_STATE_HOME."
  "kept-file-link|La partita non sarà conservata in \$S/cunicolaria: partita è un collegamento simbolico, non un file."
  "kept-file-fifo|La partita non sarà conservata in \$S/cunicolaria: partita non è un file vero e proprio."
  "kept-file-others|La partita non sarà conservata in \$S/cunicolaria: partita è dell'utente 4243."
  "lock-link|La partita non sarà conservata in \$S/cunicolaria: partita.lock è un collegamento simbolico, non un file."
  "lock-fifo|La partita non sarà conservata in \$S/cunicolaria: partita.lock non è un file vero e proprio."
  "lock-others|La partita non sarà conservata in \$S/cunicolaria: partita.lock è dell'utente 4243."
  "lock-held-by-another-user|Un'altra partita è già in corso: questa non sarà conservata."
  "missing-folder|kept \$S/cunicolaria"
  "players-own-link|kept \$H/state"
)

failures=0
row_failed=0
row_fail() {
  echo "FAIL ($label): $*"
  echo "--- screen ---"
  screen
  row_failed=1
}

# Makes the row's folders and what the row plants in them, for `player`.
set_up() {
  local name=$1 player=$2
  base=$WORK/row
  rm -rf "$base"
  mkdir "$base"
  S=$base/shared H=$base/home A=$base/other
  state_home=$S
  mkdir "$S" "$H" "$H/docs" "$A"
  chown "$folder_owner:$folder_owner" "$S"
  chmod 1777 "$S"
  echo "the player's notes" > "$H/docs/partita"
  echo "the player's letter" > "$H/docs/lettera"
  chown -R "$player:$player" "$H"
  echo "2 43 1 0" > "$A/partita"
  chown -R "$other:$other" "$A"
  local kept=$S/cunicolaria
  case $name in
    link-to-players-folder) as $other ln -s "$H/docs" "$kept" ;;
    link-to-others-folder) as $other ln -s "$A" "$kept" ;;
    others-folder-*)
      as $other mkdir "$kept"
      as $other cp "$A/partita" "$kept/partita"
      as $other touch "$kept/partita.lock"
      chmod "${name#others-folder-}" "$kept"
      ;;
    own-folder-*) as "$player" mkdir "$kept" && chmod "${name#own-folder-}" "$kept" ;;
    link-in-the-state-home)
      state_home=$S/state
      as $other ln -s "$H" "$S/state"
      ;;
    kept-file-* | lock-*)
      as "$player" mkdir -m 0700 "$kept"
      local entry=$kept/partita
      [[ $name == lock-* ]] && entry=$kept/partita.lock
      case $name in
        *-link) as "$player" ln -s "$H/docs/partita" "$entry" ;;
        *-fifo) as "$player" mkfifo "$entry" ;;
        *-others) echo "2 43 1 0" > "$entry" && chown "$other:$other" "$entry" && chmod 644 "$entry" ;;
        lock-held-by-another-user)
          # Searchable by others, and the lock readable: the other user holds it.
          chmod 0711 "$kept"
          as "$player" touch "$entry"
          chmod 644 "$entry"
          setpriv --reuid $other --regid $other --clear-groups -- "$python" -c \
            'import fcntl, sys, time; f = open(sys.argv[1]); fcntl.flock(f, fcntl.LOCK_EX); time.sleep(120)' \
            "$entry" &
          holder=$!
          local i
          for ((i = 0; i < 50; i++)); do
            flock -n -x "$entry" true || break
            sleep 0.1
          done
          ;;
      esac
      ;;
    missing-folder) ;;
    players-own-link)
      as "$player" mkdir -m 0700 "$H/state"
      as "$player" ln -s "$H/state" "$kept"
      ;;
  esac
}

# The first prompt of a new afternoon, after the notice when there is one.
play_row() {
  local name=$1 expect=$2 player=$3 args=$4
  label="player $player, protected_symlinks $(link_rule), $name $args"
  set_up "$name" "$player"
  expect=${expect//\$S/$S}
  expect=${expect//\$H/$H}
  local used=/nowhere
  [[ $expect == kept* ]] && used=$(realpath -m "${expect#kept }")
  local before
  before=$(snapshot "$used")

  start_pane "env HOME=$H XDG_STATE_HOME=$state_home $(
    [[ $player -eq 0 ]] || echo "setpriv --reuid $player --regid $player --clear-groups --"
  ) $GAME $args; echo \$? > $WORK/status; sleep 60"
  rm -f "$WORK/status"
  if [[ $expect != kept* ]]; then
    # Without it, the game goes on all the same, to show what it does.
    eventually screen_joins "$expect" || row_fail "the notice '$expect' was not shown"
    [[ $(last_line) == "(premi un tasto per continuare)" ]] && keys x
  fi
  reach_prompt
  type_text e
  keys Enter
  eventually screen_has "$ATRIUM" || { row_fail "the game did not play"; return; }
  if [[ $expect == kept* ]]; then
    [[ -f $used/partita && ! -L $used/partita ]] || row_fail "nothing kept in $used"
    [[ $(stat -c '%u %a' "$used/partita" 2>/dev/null) == "$player 600" ]] ||
      row_fail "the kept game is not the player's alone: $(stat -c '%u %a' "$used/partita" 2>/dev/null)"
  fi
  type_text basta
  keys Enter
  eventually screen_has "$QUIT" || { row_fail "BASTA asked nothing"; return; }
  type_text s
  keys Enter
  eventually test -s "$WORK/status" || { row_fail "the game did not end after BASTA"; return; }
  [[ $(cat "$WORK/status") == 0 ]] || row_fail "the game ended with status $(cat "$WORK/status")"
  [[ $(snapshot "$used") == "$before" ]] ||
    row_fail "something changed: $(diff <(echo "$before") <(snapshot "$used") | grep '^[<>]' | tr '\n' ' ')"
  [[ $expect != kept* || ! -e $used/partita ]] || row_fail "BASTA did not forget the game"
  if [[ -n $holder ]]; then
    kill "$holder" 2>/dev/null
    wait "$holder" 2>/dev/null
    holder=
  fi
}

play_table() {
  local player row
  for player in 0 4242; do
    for row in "${rows[@]}"; do
      row_failed=0
      play_row "${row%%|*}" "${row#*|}" "$player" ""
      failures=$((failures + row_failed))
    done
    # Without the question (--nuova), the kept game was once forgotten at once,
    # wherever the link led: the first row again.
    row_failed=0
    play_row "${rows[0]%%|*}" "${rows[0]#*|}" "$player" --nuova
    failures=$((failures + row_failed))
  done
}

echo "protected_symlinks is $(link_rule)"
play_table
if [[ $switchable -eq 1 ]] && set_link_rule $((1 - link_rule_at_start)); then
  echo "protected_symlinks is $(link_rule)"
  play_table
  restore_link_rule
else
  echo "protected_symlinks could not be switched: the table was played once"
fi

if [[ $failures -gt 0 ]]; then
  echo "$failures rows failed"
  exit 1
fi
echo "kept folder where others reach: ok"
