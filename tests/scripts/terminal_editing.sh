#!/bin/bash
# The line editor in a real terminal: what is typed is shown once, and Backspace,
# the left arrow, Esc, Enter, Up, Down and Ctrl-D do what a player expects, also
# on a line that runs onto a second screen row.
source "$(dirname "$0")/terminal_lib.bash"

start_pane "$GAME"
reach_prompt

type_text "prendi"
expect_last_line "Cosa devo fare ? prendi" "typed keys"
[[ $(screen | grep -o prendi | wc -l) -eq 1 ]] || fail "'prendi' is shown more than once"

keys BSpace
expect_last_line "Cosa devo fare ? prend" "Backspace"
keys Left
expect_last_line "Cosa devo fare ? pren" "the left arrow"
keys Escape
expect_last_line "Cosa devo fare ?" "Esc"

type_text "xyz"
keys C-d
type_text "w"
expect_last_line "Cosa devo fare ? xyzw" "Ctrl-D on a line that is not empty"
keys C-u
expect_last_line "Cosa devo fare ?" "Ctrl-U"

type_text "prendi libro"
keys Enter
expect_screen_has "Qui non ne vedo." "the command typed"
expect_last_line "Cosa devo fare ?" "the next prompt"
keys Up
expect_last_line "Cosa devo fare ? prendi libro" "Up"
keys Down
expect_last_line "Cosa devo fare ?" "Down"

type_text "èé"
expect_last_line "Cosa devo fare ? èé" "accented letters"
keys Enter
expect_screen_has "Non conosco il verbo 'èÉ'." "accented letters read"
expect_last_line "Cosa devo fare ?" "the prompt after accented letters"

# The prompt takes 17 columns: 63 letters fill the row, the 64th wraps.
row=$(printf 'a%.0s' {1..63})
type_text "${row}b"
expect_last_line "b" "a line run onto a second row"
keys BSpace
expect_last_line "Cosa devo fare ? $row" "Backspace at the start of a row"
keys BSpace
expect_last_line "Cosa devo fare ? ${row%a}" "Backspace at the end of the row above"
type_text "cd"
expect_last_line "d" "typing after deleting across the row end"
screen | grep -qx "Cosa devo fare ? ${row%a}c" || fail "the row above is wrong after typing again"

echo "terminal editing: ok"
