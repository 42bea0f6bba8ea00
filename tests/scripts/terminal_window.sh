#!/bin/bash
# The window's size. A line being typed when the window is resized is drawn again
# to fit, so that editing it leaves nothing stale on the screen, narrower or wider.
# A window smaller than 80 x 25 is told once, before the title, and a key goes on;
# one of 80 x 25 goes straight to the title.
source "$(dirname "$0")/terminal_lib.bash"

start_pane "$GAME"
expect_screen_has "CUNICOLARIA vers. 2.0" "an 80 x 25 window"
! screen_has "La finestra" || fail "an 80 x 25 window was told it is small"
reach_prompt

# 120 characters from column 18 run onto a second row at 80 columns, a third at 50.
for width in 50 80 120; do
  type_text "$(printf 'a%.0s' {1..120})"
  expect_screen_has "$(printf 'a%.0s' {1..40})" "typing before the resize to $width"
  tm resize-window -t game -x "$width" -y 25
  eventually eval '[[ $(tm display-message -p -t game "#{pane_width}") == '"$width"' ]]' ||
    fail "the window did not become $width columns wide"
  keys C-u
  expect_last_line "Cosa devo fare ?" "Ctrl-U after the resize to $width"
  ! screen_has "aaaa" || fail "characters left on the screen after the resize to $width"
done
type_text "prendi"
expect_last_line "Cosa devo fare ? prendi" "typing after the resizes"

start_pane "$GAME" 60 20
expect_screen_has "La finestra è di 60 × 20: il gioco è fatto per 80 × 25;" "a small window"
expect_screen_has "allargala, se puoi." "a small window"
expect_last_line "(premi un tasto per continuare)" "a small window"
sleep 0.3
! screen_has "premi <spazio>" || fail "the title came before a key was pressed"
keys x
# The title runs past a 20-row window: its last line is what stays in sight.
expect_screen_has "(premi <spazio> per continuare)" "the title after the warning"
reach_prompt
[[ $(screen | grep -c "La finestra") -eq 0 ]] || fail "the warning came back"

echo "terminal window: ok"
