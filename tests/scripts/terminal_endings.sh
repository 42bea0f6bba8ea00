#!/bin/bash
# The terminal is given back exactly as it was found, however the game ends:
# quitting, Ctrl-D, Ctrl-C, SIGTERM, SIGHUP, and what the shell writes next starts
# a line of its own. Each run is a non-interactive shell in
# the pane (an interactive one would mend the terminal itself and hide a fault)
# that records `stty -g` before and after the game, and the game's exit status.
source "$(dirname "$0")/terminal_lib.bash"

# The shell shares the pane's process group, so Ctrl-C reaches it too: a trap (not
# an ignore, which the game would inherit) keeps it going to record the result.
cat > run.sh <<RUN
trap : INT
stty -g > before
( echo \$BASHPID > game.pid; exec "$GAME" )
echo \$? > status
stty -g > after
echo FINE
sleep 60
RUN

# ending: how the game is ended; where: "title" (its first key wait) or "prompt"
# (a half-typed command line); status: the exit status it must report.
check_ending() {
  local ending=$1 where=$2 status=$3
  rm -f before after status game.pid
  start_pane "bash --norc --noprofile run.sh"
  expect_file game.pid "$ending"
  if [[ $where == prompt ]]; then
    reach_prompt
    type_text "pre"
    expect_last_line "Cosa devo fare ? pre" "$ending"
  else
    expect_screen_has "premi <spazio>" "$ending"
  fi
  [[ $(stty -F "$(pane_tty)" -g) != "$(cat before)" ]] || fail "$ending: the game left the terminal as it was"

  case $ending in
    quitting)
      keys Escape
      type_text "basta"
      keys Enter
      expect_last_line "Vuoi smettere di giocare ?" "$ending"
      type_text "s"
      keys Enter
      ;;
    ctrl-d) keys Escape C-d ;;
    ctrl-c) keys C-c ;;
    sigterm) kill -TERM "$(cat game.pid)" ;;
    sighup) kill -HUP "$(cat game.pid)" ;;
  esac

  expect_file after "$ending"
  [[ $(cat status) == "$status" ]] || fail "$ending: exit status $(cat status), expected $status"
  [[ $(cat after) == "$(cat before)" ]] ||
    fail "$ending: stty -g was $(cat before) before the game and $(cat after) after it"
  # What the shell writes next starts a line of its own.
  eventually eval 'screen | grep -qx FINE' || fail "$ending: the game left its line open"
}

check_ending quitting prompt 0
check_ending ctrl-d prompt 0
check_ending ctrl-c prompt 130
check_ending sigterm title 143
check_ending sighup prompt 129

echo "terminal endings: ok"
