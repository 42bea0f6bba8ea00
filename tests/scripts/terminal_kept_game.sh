#!/bin/bash
# The terminal keeps the game in progress: however the game is left (the window
# closed at the prompt or at a wait, Ctrl-D, Ctrl-C, kill -9), the next start
# offers it and goes on from that very turn start, watch, history, map and hints
# included.
# No starts a new afternoon, which replaces the old one once it takes a turn;
# --nuova does so without asking; an ending forgets it. A damaged file is set
# aside, two games at once never share one file, and a folder that cannot be
# written is said once. Each run is a non-interactive shell in the pane that
# records `stty -g` before and after the game, and the game's exit status.
source "$(dirname "$0")/terminal_lib.bash"

KEEPS_STATE=1
KEPT=$XDG_STATE_HOME/cunicolaria/partita
QUESTION="C'è una partita in corso: vuoi continuarla ?"
KEPT_LINE="La partita è conservata: la prossima volta potrai continuarla."
ATRIUM="Sei nell'atrio della palazzina degli uffici."

SQUARE_ON_THE_MAP="Spiazzo con le panchine"
ATRIUM_ON_THE_MAP="Atrio della palazzina degli uffici"

# The shell shares the pane's process group, so Ctrl-C reaches it too: a trap
# keeps it going to record the result.
cat > run.sh <<'RUN'
trap : INT
stty -g > before
( echo $BASHPID > game.pid; exec "$@" )
echo $? > status
stty -g > after
echo FINE
sleep 60
RUN

# Starts the game with `args` in a fresh pane, by way of run.sh, after the
# command words in $BEFORE_GAME when there are any.
start_game() {
  rm -f before after status game.pid
  start_pane "bash --norc --noprofile run.sh ${BEFORE_GAME:-} '$GAME' $*"
  expect_file game.pid "starting the game $*"
}

# After the game has ended by itself: its status, and the terminal as it was.
expect_ended() {  # status, what it shows
  expect_file after "$2"
  [[ $(cat status) == "$1" ]] || fail "$2: exit status $(cat status), expected $1"
  [[ $(cat after) == "$(cat before)" ]] ||
    fail "$2: stty -g was $(cat before) before the game and $(cat after) after it"
  eventually eval 'screen | grep -qx FINE' || fail "$2: the game left its line open"
}

# What the screen shows after the last echo of `line` at the prompt.
reply_to() {  # line
  screen | awk -v echo="Cosa devo fare ? $1" '
    $0 == echo { reply = ""; found = 1; next }
    found { reply = reply $0 "\n" }
    END { printf "%s", reply }'
}
reply_has() { reply_to "$1" | grep -qF -- "$2"; }
line_taken() { ! last_line_is "Cosa devo fare ? $1"; }

# A command at the prompt, and its reply. Its text is read below the command's
# own echo, once the game has taken the line: an earlier reply on the screen
# (the hint's time beside the watch's, a command typed twice) never stands in
# for it.
command() {  # line, a text of its reply
  expect_last_line "Cosa devo fare ?" "before $1"
  type_text "$1"
  expect_last_line "Cosa devo fare ? $1" "the echo of $1"
  keys Enter
  eventually line_taken "$1" || fail "$1 was not taken"
  eventually reply_has "$1" "$2" || fail "the reply to $1: '$2' not on the screen"
}

# A new afternoon to the point that is kept: two turn starts, a hint, the watch
# read.
play_to_the_atrium() {
  reach_prompt
  command e "$ATRIUM"
  command suggerimento "Suggerimento 1 di 3"
  command "guarda orologio" "Sono le "
  WATCH=$(reply_to "guarda orologio" | grep "Sono le ")
  expect_last_line "Cosa devo fare ?" "after the watch"
}

# way: how the game is left; the kept game is then offered and taken, and goes
# on from that very turn start.
check_way_out() {
  local way=$1
  rm -rf "$XDG_STATE_HOME"
  start_game
  play_to_the_atrium
  case $way in
    closed) tm kill-server ;;
    closed-at-a-wait)
      type_text "aiuto"
      keys Enter
      expect_last_line "- Premi <spazio> per continuare -" "$way: the help's wait"
      tm kill-server
      ;;
    ctrl-d)
      keys C-d
      expect_ended 0 "$way"
      screen_has "$KEPT_LINE" || fail "$way: the game did not say it is kept"
      ;;
    ctrl-c)
      type_text "pre"
      keys C-c
      expect_ended 130 "$way"
      screen | grep -qx "Cosa devo fare ? pre" || fail "$way: the typed line was not ended"
      screen_has "$KEPT_LINE" || fail "$way: the game did not say it is kept"
      ;;
    kill-9)
      kill -KILL "$(cat game.pid)"
      expect_file status "$way"
      [[ $(cat status) == 137 ]] || fail "$way: exit status $(cat status)"
      ;;
  esac
  [[ -s $KEPT ]] || fail "$way: nothing kept"
  [[ -z $(find "$XDG_STATE_HOME" -name '*.danneggiata*' -o -name 'partita.*.*') ]] ||
    fail "$way: something else left in the state folder: $(ls "$XDG_STATE_HOME/cunicolaria")"

  start_game
  expect_last_line "$QUESTION" "$way: the offer"
  ! screen_has "CUNICOLARIA" || fail "$way: the title came before the offer"
  type_text "s"
  keys Enter
  expect_screen_has "$ATRIUM" "$way: going on"
  command "guarda orologio" "Sono le "
  [[ $(reply_to "guarda orologio" | grep "Sono le ") == "$WATCH" ]] ||
    fail "$way: the watch says $(reply_to "guarda orologio" | grep "Sono le "), not $WATCH"
  # The map and the hints went on with it: both places, and the hint after the first.
  command mappa "$ATRIUM_ON_THE_MAP"
  screen_has "$SQUARE_ON_THE_MAP" || fail "$way: the map lost the square"
  command suggerimento "Suggerimento 2 di 3"
  # Back over the watch read now, the one read before leaving and the walk.
  command annulla "Torni indietro di una mossa."
  command annulla "Torni indietro di una mossa."
  command annulla "Torni indietro di una mossa."
  expect_screen_has "Sei su un bello spiazzo con delle panchine." "$way: back at the start"
  # Quitting is an ending: the game goes with it.
  command basta "Vuoi smettere di giocare ?"
  type_text "s"
  keys Enter
  expect_ended 0 "$way: quitting"
  [[ ! -e $KEPT ]] || fail "$way: quitting did not forget the game"
  ! screen_has "$KEPT_LINE" || fail "$way: the game said it is kept after quitting"
}

for way in closed closed-at-a-wait ctrl-d ctrl-c kill-9; do
  check_way_out "$way"
done

# No: a new afternoon, and the old game stays until the new one takes a turn.
rm -rf "$XDG_STATE_HOME"
start_game
play_to_the_atrium
keys C-d
expect_ended 0 "leaving the first afternoon"
old=$(cat "$KEPT")
start_game
expect_last_line "$QUESTION" "the offer answered no"
type_text "no"
keys Enter
expect_screen_has "CUNICOLARIA vers. 2.0" "a new afternoon after no"
[[ $(cat "$KEPT") == "$old" ]] || fail "the old game went before the new one took a turn"
reach_prompt
[[ $(cat "$KEPT") != "$old" ]] || fail "the new afternoon's first turn did not replace the old game"
# Nothing of the old game's map and hints: one place, and the first hint.
command mappa "$SQUARE_ON_THE_MAP"
! screen_has "$ATRIUM_ON_THE_MAP" || fail "a new afternoon after no has the old game's map"
command suggerimento "Suggerimento 1 di 3"
keys C-d
expect_ended 0 "leaving the new afternoon"
start_game
expect_last_line "$QUESTION" "the new afternoon offered"
type_text "s"
keys Enter
command annulla "Non c'è nulla da annullare"
keys C-d
expect_ended 0 "leaving the new afternoon again"

# --nuova: no question, the title at once; the kept game stays until a turn.
old=$(cat "$KEPT")
start_game --nuova
expect_screen_has "CUNICOLARIA vers. 2.0" "--nuova"
! screen_has "$QUESTION" || fail "--nuova asked"
[[ $(cat "$KEPT") == "$old" ]] || fail "--nuova lost the kept game before a turn"
keys C-d
expect_ended 0 "leaving --nuova at the title"

# --log: a log plays its session back from a new afternoon, so a logged session
# starts one, keeps nothing, and leaves the kept game for the next start.
start_game --log "$PWD/logged.txt"
expect_screen_has "Con --log si comincia da capo" "--log with a kept game"
! screen_has "$QUESTION" || fail "--log asked"
keys Space
play_to_the_atrium
keys C-d
expect_ended 0 "leaving a logged session"
[[ $(cat "$KEPT") == "$old" ]] || fail "a logged session touched the kept game"

# Files that cannot be used, made from a real one: each said in one line and set
# aside, never over an earlier one, and a new afternoon starts.
start_game --nuova
play_to_the_atrium
keys C-d
expect_ended 0 "leaving a game of three turn starts"
real=$(cat "$KEPT")
grep -q '^mappa ' <<< "$real" && grep -q '^suggerimenti ' <<< "$real" ||
  fail "the map and the hints are not kept with the game: $real"
# A game kept before the map and the hints were, its history alone, goes on with
# an empty map, which starts again from the room of now, and the first hint.
grep -v '^mappa \|^suggerimenti ' <<< "$real" > "$KEPT"
start_game
expect_last_line "$QUESTION" "a game kept without its map"
type_text "s"
keys Enter
expect_screen_has "$ATRIUM" "a game kept without its map: going on"
command mappa "$ATRIUM_ON_THE_MAP"
! screen_has "$SQUARE_ON_THE_MAP" || fail "a game kept without its map has the square on it"
command suggerimento "Suggerimento 1 di 3"
keys C-d
expect_ended 0 "leaving a game kept without its map"
printf '%s\n' "$real" > "$KEPT"
damaged=0
check_damaged() {  # what, the reason said
  local what=$1 content
  content=$(cat "$KEPT")
  start_game
  expect_last_line "$QUESTION" "$what: the offer"
  type_text "s"
  keys Enter
  expect_screen_has "Metto da parte la partita in corso: $2." "$what"
  keys x
  expect_screen_has "CUNICOLARIA vers. 2.0" "$what: a new afternoon"
  damaged=$((damaged + 1))
  local set_aside=$XDG_STATE_HOME/cunicolaria/partita.danneggiata
  [[ $damaged -gt 1 ]] && set_aside+=".$damaged"
  [[ $(cat "$set_aside") == "$content" ]] || fail "$what: not set aside as $set_aside"
  [[ ! -e $KEPT ]] || fail "$what: still in place"
  keys C-d
  expect_ended 0 "$what: leaving"
}
printf '\x01\xff\xfe garbage\n' > "$KEPT"
check_damaged "garbage" "i dati sono illeggibili"
sed '1s/^2 43 /2 44 /' <<< "$real" > "$KEPT"
check_damaged "another object count" "viene da un'altra versione del gioco"
head -n 2 <<< "$real" > "$KEPT"
check_damaged "a file cut short" "i dati sono incompleti"
sed '2s/^[^ ]*/77/' <<< "$real" > "$KEPT"
check_damaged "an object past the map" "i dati non sono validi"
sed '1s/^2 43 [0-9]* /2 43 99999 /' <<< "$real" > "$KEPT"
check_damaged "too many turn starts" "i dati non sono validi"
# An empty file is never offered: there is nothing in it to go on with.
: > "$KEPT"
start_game
expect_screen_has "Metto da parte la partita in corso: il file è vuoto." "an empty file"
keys x
expect_screen_has "CUNICOLARIA vers. 2.0" "an empty file: a new afternoon"
keys C-d
expect_ended 0 "an empty file: leaving"

# A failure ending forgets the game as soon as it begins; ANNULLA at the
# question takes the ending back and the game is kept again; no more, and the
# next start has nothing to offer.
punch() {
  local line i
  for line in B O N A E E "bacia cassiera"; do command "$line" ""; done
  for ((i = 0; i < 20; i++)); do
    [[ $(last_line) == "Vuoi giocare ancora ?" ]] && return 0
    [[ $(last_line) == *"Premi <spazio>"* ]] && keys Space
    sleep 0.2
  done
  fail "the punch ended nothing"
}
rm -rf "$XDG_STATE_HOME"
start_game
reach_prompt
punch
[[ ! -e $KEPT ]] || fail "the ending did not forget the game"
type_text "annulla"
keys Enter
expect_screen_has "Torni indietro di una mossa." "the ending taken back"
expect_last_line "Cosa devo fare ?" "the ending taken back"
[[ -s $KEPT ]] || fail "the game taken back from its ending is not kept"
grep -q '^mappa ' "$KEPT" || fail "the game taken back from its ending is kept without its map"
punch
type_text "n"
keys Enter
expect_ended 0 "an ending"
[[ ! -e $KEPT ]] || fail "an ending left the game kept"
start_game
expect_screen_has "CUNICOLARIA vers. 2.0" "after an ending"
! screen_has "$QUESTION" || fail "a game that ended was offered"
keys C-d
expect_ended 0 "leaving after an ending"

# Two games at once: the second keeps nothing, says so, and never touches the
# first one's file.
rm -rf "$XDG_STATE_HOME"
start_game
reach_prompt
first=$(cat "$KEPT")
tm new-session -d -s second -x 80 -y 25 -c "$WORK" \
  "env LANG=C.UTF-8 XDG_STATE_HOME='$XDG_STATE_HOME' '$GAME'; echo \$? > second.status; sleep 60"
eventually eval 'tm capture-pane -p -t second | grep -qF "Un'"'"'altra partita è già in corso: questa non sarà conservata."' ||
  fail "the second game did not say it keeps nothing"
tm send-keys -t second x
eventually eval 'tm capture-pane -p -t second | grep -qF "premi <spazio>"' || fail "the second game did not start"
tm send-keys -t second Space Space Space
eventually eval 'tm capture-pane -p -t second | grep -qF "Cosa devo fare ?"' || fail "the second game has no prompt"
tm send-keys -t second -l "e"
tm send-keys -t second Enter
eventually eval 'tm capture-pane -p -t second | grep -qF "$ATRIUM"' || fail "the second game did not play"
tm send-keys -t second C-d
expect_file second.status "the second game's end"
! tm capture-pane -p -t second | grep -qF "$KEPT_LINE" || fail "the second game said it is kept"
[[ $(cat "$KEPT") == "$first" ]] || fail "the second game touched the first one's file"
keys C-d
expect_ended 0 "the first of two games"

# A state folder that cannot be made or written: said once, and the game plays on.
check_unwritable() {  # what, the folder the notice names, the reason
  start_game
  expect_joined "La partita non sarà conservata in $2: $3." "$1"
  keys x
  reach_prompt
  command e "$ATRIUM"
  [[ $(screen | grep -c "non sarà conservata") -eq 0 ]] || fail "$1: said again"
  keys C-d
  expect_ended 0 "$1"
  ! screen_has "$KEPT_LINE" || fail "$1: the game said it is kept"
}
touch "$WORK/a-file"
BEFORE_GAME="env XDG_STATE_HOME=$WORK/a-file" check_unwritable "a file where a folder should be" \
  "$WORK/a-file/cunicolaria" "lungo il percorso c'è un file al posto di una cartella"
# Permissions hold root back only as another user, who must reach the game too.
locked=$(mktemp -d)
chmod 755 "$locked"
as_player=
if [[ $(id -u) == 0 ]]; then
  as_player="setpriv --reuid=65534 --regid=65534 --clear-groups"
  if ! $as_player test -x "$GAME" 2>/dev/null; then
    # The build is out of the other user's reach (a checkout under /root): a
    # copy of the game, which needs nothing beside it, is not.
    reachable=$(mktemp -d)
    chmod 755 "$reachable"
    cp "$GAME" "$reachable/"
    GAME="$reachable/$(basename "$GAME")"
  fi
  $as_player test -x "$GAME" 2>/dev/null || as_player=none
else
  chmod 555 "$locked"
fi
if [[ $as_player != none ]]; then
  BEFORE_GAME="env XDG_STATE_HOME=$locked $as_player" check_unwritable \
    "a folder without write permission" "$locked/cunicolaria" \
    "non ho il permesso di scrivere nella cartella"
  # A folder that stops taking the game during the afternoon: said once, the
  # game plays on, and the last turn start it took stays whole.
  midway=$(mktemp -d)
  chmod 755 "$midway"
  [[ $(id -u) == 0 ]] && chown 65534:65534 "$midway"
  BEFORE_GAME="env XDG_STATE_HOME=$midway $as_player" start_game
  reach_prompt
  taken=$(cat "$midway/cunicolaria/partita")
  chmod 555 "$midway/cunicolaria"
  command e "$ATRIUM"
  expect_joined "Non riesco a conservare la partita in corso: non ho il permesso di scrivere nella cartella." \
    "a folder that stops taking the game"
  command "guarda orologio" "Sono le "
  [[ $(screen | grep -c "Non riesco a conservare") -eq 1 ]] || fail "the failure was said again"
  keys C-d
  expect_ended 0 "a folder that stops taking the game"
  # Leaving, the game does not say that this turn is kept, only an earlier one.
  expect_screen_has "La partita è conservata com'era prima dell'errore: potrai continuarla da lì." \
    "leaving after the failure"
  ! screen_has "$KEPT_LINE" || fail "leaving after the failure: the game said this turn is kept"
  [[ $(cat "$midway/cunicolaria/partita") == "$taken" ]] || fail "the last game kept was lost"
  chmod 755 "$midway/cunicolaria"
  rm -rf "$midway"
else
  message="the folder without write permission is not checked: another user cannot run $GAME"
  [[ ${CI:-} == true ]] && fail "$message"
  echo "$message"
fi
rm -rf "$locked" "${reachable:-}"

echo "terminal kept game: ok"
