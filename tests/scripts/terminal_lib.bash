# Shared by the terminal_*.sh tests: the game in a real terminal, a tmux pane of
# 80 x 25 on a private tmux server, driven by keys and read back from the screen.
# Sourced with the game's path as $1; run in a scratch folder, removed at the end.

source "$(dirname "${BASH_SOURCE[0]}")/skip.bash"
command -v tmux >/dev/null 2>&1 || skip_unless_ci "tmux is not installed (apt-get install tmux)"

GAME=$(realpath "$1") || exit 1
WORK=$(mktemp -d)
cd "$WORK" || exit 1
SOCKET="cunicolaria-$(basename "$0" .sh)-$$"
unset TMUX
export LANG=C.UTF-8
# Each test keeps its games in progress in a state folder of its own, never the
# player's, and starts with none.
export XDG_STATE_HOME=$WORK/state

# Our own server, without the user's ~/.tmux.conf.
tm() { tmux -u -f /dev/null -L "$SOCKET" "$@"; }

cleanup() {
  tm kill-server >/dev/null 2>&1
  cd / && rm -rf "$WORK"
}
trap cleanup EXIT

screen() { tm capture-pane -p -t game 2>/dev/null; }
last_line() { screen | sed '/^ *$/d' | tail -n 1; }

fail() {
  echo "FAIL: $*"
  echo "--- screen ---"
  screen
  exit 1
}

# Starts `command` (a shell command line) in a fresh pane, in the scratch folder;
# the pane is 80 x 25, the game's own screen, unless columns and rows are given.
# No game in progress is kept from the pane before, unless KEEPS_STATE is set.
start_pane() {
  local delay error=""
  tm kill-server >/dev/null 2>&1
  [[ -n ${KEEPS_STATE:-} ]] || rm -rf "$XDG_STATE_HOME"
  # A server that is still going away can take the new session with it, and a
  # loaded machine can be slow to let it go: try again, waiting longer each time
  # (about 10 seconds in all), and say what tmux said if it never starts.
  for delay in 0.2 0.4 0.6 0.8 1 1.5 2 3 0; do
    if error=$(tm new-session -d -s game -x "${2:-80}" -y "${3:-25}" -c "$WORK" \
                 "env LANG=C.UTF-8 $1" 2>&1 </dev/null) &&
       error=$(tm has-session -t game 2>&1); then
      return 0
    fi
    sleep "$delay"
  done
  fail "tmux could not start the pane: ${error:-it gave no reason}"
}

keys() { tm send-keys -t game "$@"; }
type_text() { tm send-keys -t game -l "$1"; }

# Polls until `check` (a command) succeeds; about 10 seconds at most.
eventually() {
  local i
  for ((i = 0; i < 100; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

last_line_is() { [[ "$(last_line)" == "$1" ]]; }
screen_has() { screen | grep -qF -- "$1"; }

expect_last_line() {  # expected, what it shows
  eventually last_line_is "$1" || fail "$2: expected the last line '$1', got '$(last_line)'"
}

expect_screen_has() {  # text, what it shows
  eventually screen_has "$1" || fail "$2: '$1' not on the screen"
}

# The screen's rows joined by single blanks: prose broken between words reads
# as its lines joined the same way.
joined_screen() { screen | tr '\n' ' ' | tr -s ' '; }
screen_joins() { [[ "$(joined_screen)" == *"$1"* ]]; }
expect_joined() {  # text, what it shows
  eventually screen_joins "$1" || fail "$2: the screen does not read '$1'"
}

expect_file() {  # file, what it shows
  eventually test -s "$1" || fail "$2: $1 was not written"
}

# Presses the space bar at each "premi <spazio>" wait (the title screen and the
# introduction pages) until the first command prompt is shown.
reach_prompt() {
  local i before
  for ((i = 0; i < 30; i++)); do
    before=$(screen)
    case "$(last_line)" in
      "Cosa devo fare ?"*) return 0 ;;
      *[Pp]remi\ \<spazio\>*)
        keys Space
        # A key pressed before the wait began is thrown away: press it again.
        eventually eval '[[ "$(screen)" != "$before" ]]'
        ;;
      *) sleep 0.2 ;;
    esac
  done
  fail "the first prompt never came"
}

pane_tty() { tm display-message -p -t game '#{pane_tty}'; }
