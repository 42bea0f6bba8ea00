#!/bin/bash
# The language in the terminal: LINGUA in the middle of an afternoon, the game
# left with Ctrl-D says it is kept in the language it speaks now, and the kept
# game is continued in the other language, LINGUA answering the offer too.
source "$(dirname "$0")/terminal_lib.bash"

KEEPS_STATE=1
# The pane stays after the game, for what it says last.
cat > run.sh <<'RUN'
"$@"
echo FINE
sleep 60
RUN

command() {  # prompt, line, a text of its reply
  expect_last_line "$1" "before $2"
  type_text "$2"
  keys Enter
  expect_screen_has "$3" "the reply to $2"
}

rm -rf "$XDG_STATE_HOME"
start_pane "bash --norc --noprofile run.sh '$GAME' --lingua it"
reach_prompt
command "Cosa devo fare ?" e "Sei nell'atrio della palazzina degli uffici."
command "Cosa devo fare ?" "lingua en" "From now on the game speaks English."
expect_screen_has "You are in the lobby of the office block." "the turn start in English"
command "What shall I do?" "examine watch" "It's 2 o'clock and 32 minutes."
keys C-d
expect_screen_has "The game is kept: next time you can continue it." "the goodbye in English"

start_pane "'$GAME' --lingua it"
expect_last_line "C'è una partita in corso: vuoi continuarla ?" "the offer in Italian"
type_text "language en"
keys Enter
expect_last_line "There is a game in progress: do you want to continue it?" "the offer again"
type_text "y"
keys Enter
expect_screen_has "You are in the lobby of the office block." "the kept game in English"
command "What shall I do?" "lingua it" "D'ora in poi il gioco parla italiano."
command "Cosa devo fare ?" "guarda orologio" "Sono le 2 e 3"
echo "the language in the terminal: every check passed"
