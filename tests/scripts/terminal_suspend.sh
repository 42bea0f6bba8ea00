#!/bin/bash
# Ctrl-Z: while the game is stopped the terminal is as it was found (echo and
# canonical mode on); after `fg` the keys are raw again and the half-typed line is
# drawn again. The pane runs a non-interactive shell with job control, which,
# unlike an interactive one, leaves the terminal alone when a job stops.
#
# kill -STOP, which the game cannot catch, from outside an interactive bash: the
# shell puts back its own settings while the game is stopped, and after `fg` the
# game must find that out and take the terminal again.
source "$(dirname "$0")/terminal_lib.bash"

# The pane's keyboard is raw (no echo, no line discipline) `$1`.
expect_raw() {
  local modes
  modes=$(stty -F "$(pane_tty)" -a)
  for mode in -echo -icanon; do
    tr ' ' '\n' <<< "$modes" | grep -qx -- "$mode" || fail "not raw $1: no $mode"
  done
}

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
expect_raw "after fg"
type_text "ndi"
expect_last_line "Cosa devo fare ? prendi" "typing after fg"
keys Escape
expect_last_line "Cosa devo fare ?" "Esc after fg"
keys C-d

expect_file after "the end after fg"
[[ $(cat status) == 0 ]] || fail "exit status $(cat status) after Ctrl-D"
[[ $(cat after) == "$(cat before)" ]] ||
  fail "stty -g was $(cat before) before the game and $(cat after) after it"

start_pane "env PS1='shell\$ ' bash --norc --noprofile -i"
expect_last_line 'shell$' "the interactive shell"
type_text "sh -c 'echo \$\$ > game.pid; exec $GAME'"
keys Enter
expect_file game.pid "the game started from the shell"
reach_prompt
type_text "pre"
expect_last_line "Cosa devo fare ? pre" "before kill -STOP"
kill -STOP "$(cat game.pid)"
expect_screen_has "Stopped" "kill -STOP"
expect_last_line 'shell$' "the shell after kill -STOP"
type_text "fg"
keys Enter
expect_last_line "Cosa devo fare ? pre" "the line drawn again after kill -STOP and fg"
expect_raw "after kill -STOP and fg"
type_text "ndi"
expect_last_line "Cosa devo fare ? prendi" "typing after kill -STOP and fg"
keys Enter
expect_last_line "Cosa devo fare ?" "the next prompt after kill -STOP and fg"
keys Up
expect_last_line "Cosa devo fare ? prendi" "Up after kill -STOP and fg"

# bg after kill -STOP: continued in the background, the game stops again at once,
# as a read from there would, since fg of a job still running sends it no SIGCONT
# and it would never learn that the keyboard is its own again.
keys Escape
expect_last_line "Cosa devo fare ?" "Esc before the second kill -STOP"
type_text "pre"
# The game must have read the keys before it stops, or the shell gets them.
expect_last_line "Cosa devo fare ? pre" "before the second kill -STOP"
kill -STOP "$(cat game.pid)"
expect_last_line 'shell$' "the shell after a second kill -STOP"
type_text "bg"
keys Enter
stopped() { [[ $(ps -o stat= -p "$(cat game.pid)") == T* ]]; }
sleep 0.5
eventually stopped || fail "bg: the game runs on in the background ($(ps -o stat= -p "$(cat game.pid)"))"
type_text "fg"
keys Enter
expect_last_line "Cosa devo fare ? pre" "the line drawn again after bg and fg"
expect_raw "after bg and fg"
keys Escape C-d
expect_last_line 'shell$' "the shell after the game"

# kill %1 on a game stopped by Ctrl-Z ends it, as it ends any stopped job: the
# shell continues it in the background with SIGCONT, and it must take the
# SIGTERM then rather than stop again to wait for fg.
type_text "stty -g > before_kill"
keys Enter
type_text "sh -c 'echo \$\$ > game.pid; exec $GAME'"
keys Enter
expect_last_line "C'è una partita in corso: vuoi continuarla ?" "the offer after the game"
type_text "si"
keys Enter
expect_last_line "Cosa devo fare ?" "the game kept"
type_text "pre"
expect_last_line "Cosa devo fare ? pre" "before Ctrl-Z and kill"
keys C-z
expect_last_line 'shell$' "the shell after Ctrl-Z"
type_text "kill %1"
keys Enter
# Gone: no such process, or a zombie that only waits for the shell to reap it
# (kill -0 succeeds on a zombie, and a loaded shell may reap it late).
gone() {
  local stat
  stat=$(ps -o stat= -p "$(cat game.pid)") || return 0
  [[ $stat == Z* ]]
}
eventually gone || fail "kill %1: the stopped game is still there ($(ps -o stat= -p "$(cat game.pid)"))"
type_text "stty -g > after_kill"
keys Enter
expect_file after_kill "stty after kill %1"
[[ $(cat after_kill) == "$(cat before_kill)" ]] ||
  fail "stty -g was $(cat before_kill) before the game and $(cat after_kill) after kill %1"

echo "terminal suspend: ok"
