#!/bin/bash
# A terminal that takes no escape sequences (TERM=dumb, or no TERM at all): the
# game writes none, leaves the terminal's own line editing on, and plays: a key
# wait goes on with any line, an empty one too, and a command is typed and ended
# with Enter; a short window waits for Enter before a page scrolls away. What the game
# writes is captured byte for byte from the pane.
source "$(dirname "$0")/terminal_lib.bash"

# term: how TERM is set for the game ("dumb", or "unset").
check_terminal() {
  local term=$1 setting
  [[ $term == unset ]] && setting="-u TERM" || setting="TERM=$term"
  rm -f go bytes
  start_pane "sh -c 'until [ -e go ]; do sleep 0.1; done; exec env $setting \"$GAME\"'"
  tm pipe-pane -t game -o "cat >> '$WORK/bytes'" || fail "TERM $term: tmux could not capture the pane"
  touch go

  # The terminal hands over nothing before Enter: at each key wait (the title and
  # the two pages) Enter alone, Space then Enter, or a letter then Enter goes on.
  local wait
  for wait in Enter "Space Enter" "x Enter"; do
    eventually eval '[[ "$(last_line)" == *[Pp]"remi <spazio> per continuare"* ]]' ||
      fail "TERM $term: no key wait before $wait"
    local before
    before=$(screen)
    keys $wait
    eventually eval '[[ "$(screen)" != "$before" ]]' || fail "TERM $term: $wait did not go on"
  done
  expect_last_line "Cosa devo fare ?" "TERM $term: the first prompt"
  screen_has "Sei su un bello spiazzo con delle panchine." || fail "TERM $term: no first turn"

  local modes
  modes=$(stty -F "$(pane_tty)" -a)
  for mode in echo icanon; do
    tr ' ' '\n' <<< "$modes" | grep -qx -- "$mode" || fail "TERM $term: $mode is off"
  done
  type_text "prendi libro"
  expect_last_line "Cosa devo fare ? prendi libro" "TERM $term: the line echoed by the terminal"
  keys Enter
  expect_screen_has "Qui non ne vedo." "TERM $term: the command"
  expect_last_line "Cosa devo fare ?" "TERM $term: the next prompt"
  keys C-d
  eventually eval '! tm has-session -t game 2>/dev/null' || fail "TERM $term: Ctrl-D did not end the game"

  [[ -s bytes ]] || fail "TERM $term: nothing captured"
  ! grep -q $'\x1b' bytes || fail "TERM $term: an escape sequence was written: $(grep -ao $'\x1b.\{0,6\}' bytes | head -3 | od -c | head -3)"
}

check_terminal dumb
check_terminal unset

# A short window: the title waits at its foot for Enter, with no escape
# sequence either, before its top would scroll away.
rm -f go bytes
start_pane "sh -c 'until [ -e go ]; do sleep 0.1; done; exec env TERM=dumb \"$GAME\"'" 80 20
tm pipe-pane -t game -o "cat >> '$WORK/bytes'" || fail "tmux could not capture the pane"
touch go
expect_last_line "(premi Invio per continuare)" "the small window's notice"
keys Enter
expect_last_line "- Premi Invio per continuare -" "the title's wait at the window's foot"
screen_has "CUNICOLARIA vers. 2.0" || fail "the title's top went before the window's wait"
keys Enter
eventually eval '[[ "$(last_line)" == *"(premi <spazio> per continuare)" ]]' ||
  fail "the title did not go on after Enter"
! grep -q $'\x1b' bytes || fail "a short window wrote an escape sequence"

echo "terminal dumb: ok"
