#!/bin/bash
# Ctrl-Z: while the game is stopped the terminal is as it was found (echo and
# canonical mode on); after `fg` the keys are raw again and the half-typed line is
# drawn again. The pane runs a non-interactive shell with job control, which,
# unlike an interactive one, leaves the terminal alone when a job stops.
source "$(dirname "$0")/terminal_lib.bash"

cat > run.sh <<RUN
set -m
stty -g > before
"$GAME"
stty -g > during
stty -a > during_all
until [ -e go ]; do sleep 0.1; done
echo "back to the game"
fg
echo \$? > status
stty -g > after
RUN

start_pane "bash --norc --noprofile run.sh"
reach_prompt
type_text "pre"
expect_last_line "Cosa devo fare ? pre" "before Ctrl-Z"
keys C-z

expect_file during_all "Ctrl-Z"
[[ $(cat during) == "$(cat before)" ]] ||
  fail "stty -g was $(cat before) before the game and $(cat during) while it was stopped"
for mode in echo icanon; do
  tr ' ' '\n' < during_all | grep -qx "$mode" || fail "$mode is off while the game is stopped"
done

touch go
expect_screen_has "back to the game" "fg"
expect_last_line "Cosa devo fare ? pre" "the line drawn again after fg"
tty_modes=$(stty -F "$(pane_tty)" -a)
for mode in -echo -icanon; do
  tr ' ' '\n' <<< "$tty_modes" | grep -qx -- "$mode" || fail "not raw after fg: no $mode"
done
type_text "ndi"
expect_last_line "Cosa devo fare ? prendi" "typing after fg"
keys Escape
expect_last_line "Cosa devo fare ?" "Esc after fg"
keys C-d

expect_file after "the end after fg"
[[ $(cat status) == 0 ]] || fail "exit status $(cat status) after Ctrl-D"
[[ $(cat after) == "$(cat before)" ]] ||
  fail "stty -g was $(cat before) before the game and $(cat after) after it"
echo "terminal suspend: ok"
