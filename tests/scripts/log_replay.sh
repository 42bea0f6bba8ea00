#!/usr/bin/env bash
# --log FILE records what the player types so that `--plain < FILE` replays the
# session to the same screen: a session played in plain mode, one with ANNULLA,
# one whose game is killed halfway, and one played in the real terminal under tmux.
# $1: the game.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
game=$(realpath "$1")
scratch=$(mktemp -d)
game_pid=
cleanup() {
  [ -z "$game_pid" ] || kill -9 "$game_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$scratch"

# --- Plain mode -------------------------------------------------------------
# The title screen's wait ignores x, q and Enter; the first page's wait ignores a;
# then come a command with CR LF, an empty line, accents, bytes that are not
# UTF-8, a line past the 255-character field, and quitting, which leaves a last
# line unread: the log must not hold it.
long=$(printf 'GUARDA%.0s' $(seq 1 60))
printf 'xq\n a  N\r\n\nESAMINA\nprendi caffè\n\377\376BOH\n%s\n?\nBASTA\nforse\nS\nMAI LETTA\n' \
  "$long" >typed
status=0
"$game" --plain --log plain.log <typed >played || status=$?
replayed_status=0
"$game" --plain <plain.log >replayed || replayed_status=$?
cmp -s played replayed || { diff played replayed >&2 || true; fail "the replayed screen differs"; }
[ "$status" = "$replayed_status" ] || fail "status $status played, $replayed_status replayed"
grep -q 'Cosa devo fare ? ESAMINA' played || fail "the plain session never reached its commands"
! grep -q 'MAI LETTA' plain.log || fail "the log holds a line the game never read"
! grep -q $'^N\r' plain.log || fail "the log kept the CR of a CR LF line"
awk 'length($0) > 255 { exit 1 }' plain.log || fail "the log holds a line longer than the game reads"
without_status=0
"$game" --plain <typed >without || without_status=$?
cmp -s played without || fail "the game plays differently with --log"
[ "$status" = "$without_status" ] || fail "the status differs with --log"

# ANNULLA in a log: a move taken back, the punch taken back at the play-again
# question, the insult's restart taken back at the new first prompt. The replay
# goes back to the same screens.
printf '   S\nANNULLA\nannulla\nB\nO\nN\nA\nE\nE\nBACIA CASSIERA\n   ANNULLA\nCRETINO!\n   ANNULLA\nN\n' \
  >undo_typed
"$game" --plain --log undo.log <undo_typed >undo_played
"$game" --plain <undo.log >undo_replayed
cmp -s undo_played undo_replayed || { diff undo_played undo_replayed >&2 || true; fail "the replayed ANNULLA differs"; }
[ "$(grep -c 'Torni indietro di una mossa.' undo_played)" = 3 ] || fail "not three moves taken back"

# A log that becomes impossible to write: the game goes on, says so at the end and
# ends with status 1.
if [ -w /dev/full ]; then
  full_status=0
  "$game" --plain --log /dev/full <typed >full 2>full.err || full_status=$?
  cmp -s played full || fail "a failing log changed the game"
  [ "$full_status" = 1 ] || fail "a failing log gave status $full_status, not 1"
  [ "$(wc -l <full.err)" = 1 ] && grep -q 'registro' full.err || fail "no word of the failing log: $(cat full.err)"
fi

# A log that cannot be opened: one line on stderr, status 2, no game.
open_status=0
"$game" --plain --log "$scratch/no/such/folder/log" <typed >nogame 2>nogame.err || open_status=$?
[ "$open_status" = 2 ] || fail "an unopenable log gave status $open_status, not 2"
[ ! -s nogame ] || fail "the game started although its log could not be opened"
[ "$(wc -l <nogame.err)" = 1 ] || fail "not one line on stderr: $(cat nogame.err)"
missing_status=0
"$game" --plain --log </dev/null >/dev/null 2>&1 || missing_status=$?
[ "$missing_status" = 2 ] || fail "--log without a file gave status $missing_status, not 2"

# A game killed halfway: everything it had read is in the log already.
mkfifo keys
"$game" --plain --log killed.log <keys >killed &
game_pid=$!
exec 3>keys
printf '   N\nESAMINA\n' >&3
for _ in $(seq 1 200); do
  [ "$(cat killed.log 2>/dev/null)" = $'   N\nESAMINA' ] && break
  sleep 0.05
done
{ kill -9 "$game_pid" && wait "$game_pid"; } 2>/dev/null || true
game_pid=
exec 3>&-
printf '   N\nESAMINA\n' | cmp -s - killed.log || fail "the killed game's log is not what it had read"
"$game" --plain <killed.log >killed.replayed || true
python3 - killed killed.replayed <<'PY' || fail "the killed game's replay shows another screen"
import sys
shown, replayed = (open(p, "rb").read() for p in sys.argv[1:])
sys.exit(0 if replayed.startswith(shown) and not replayed[len(shown):].strip() else 1)
PY
echo "plain mode: ok"

# --- The terminal, under tmux -------------------------------------------------
# The plain sessions' folder goes; the terminal helpers bring a folder of their own
# and check their own steps, so the shell stops failing on its own from here.
cd /
cleanup
trap - EXIT
set +euo pipefail
source "$here/terminal_lib.bash" "$game"

# Waits until the log has grown to $1 bytes.
wait_log_size() {
  log_size_at_least() { [ "$(stat -c %s term.log)" -ge "$1" ]; }
  eventually log_size_at_least "$1" || fail "the log stopped at $(stat -c %s term.log) bytes, short of $1"
}
key() {
  local before
  before=$(stat -c %s term.log)
  keys "$@"
  wait_log_size $((before + 1))
}
command_line() {
  local before
  before=$(stat -c %s term.log)
  type_text "$1"
  keys Enter
  wait_log_size $((before + $(printf '%s\n' "$1" | wc -c)))
  expect_last_line 'Cosa devo fare ?' "the prompt after '$1'"
}
in_raw_mode() { stty -a -F "$(pane_tty)" | grep -q -- '-icanon'; }

: >term.log
start_pane "'$GAME' --log '$WORK/term.log'"
expect_screen_has '(premi <spazio> per continuare)' "the title screen"
eventually in_raw_mode ||
  skip_unless_ci "this build has no terminal back-end (the game ran in plain mode in the terminal)"

# Keys typed before the title screen empties the keyboard are thrown away and never
# logged: send the first one again until the wait takes it.
for _ in $(seq 1 20); do
  type_text x
  sleep 0.2
  [ -s term.log ] && break
done
[[ "$(cat term.log)" =~ ^x+$ ]] || fail "the title screen's wait never took a key"
key Enter
key -l ' '
expect_screen_has '- Premi <spazio> per continuare -' "the first page"
key -l a
key -l ' '
key -l ' '
expect_last_line 'Cosa devo fare ?' "the first prompt"
for line in N ESAMINA xyzzy S '' '?' 'prendi caffè'; do
  command_line "$line"
done
rows=$(tm display-message -p -t game '#{pane_height}')
screen >term.screen
tm kill-server  # the terminal goes away under the game, which leaves its log behind

"$GAME" --plain <term.log >term.replayed
python3 - "$rows" term.screen term.replayed <<'PY' || fail "the replay in plain mode shows another screen than the terminal did"
import sys
rows = int(sys.argv[1])
terminal = open(sys.argv[2], encoding="utf-8").read().split("\n")
replayed = open(sys.argv[3], encoding="utf-8").read().split("\f")[-1].split("\n")
def trimmed(lines):
    lines = [line.rstrip() for line in lines]
    while lines and not lines[-1]:
        lines.pop()
    return lines
terminal, replayed = trimmed(terminal), trimmed(replayed)[-rows:]
if terminal != replayed:
    print("terminal:", *terminal, "replayed:", *replayed, sep="\n", file=sys.stderr)
    sys.exit(1)
PY
echo "terminal: ok"
