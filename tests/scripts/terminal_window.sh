#!/bin/bash
# The window's size. A window of 80 x 25 or more shows the game's rows exactly as
# the game lays them out. A narrower one breaks prose at the last blank that fits
# and cuts rows laid out by columns at its edge; in a smaller one a page waits
# for a key before it would scroll its first rows away. A window smaller than
# 80 x 25 is told once, before the title, naming what is short. A line being typed
# when the window is resized is drawn again to fit.
source "$(dirname "$0")/terminal_lib.bash"

MORE="- Premi un tasto per continuare -"

# The same session in plain mode: its rows are the game's own 80-column layout,
# and its words the only ones the screen may show.
printf '   esamina\naiuto\n n\ne\nguarda orologio\nz\n ' > keys
"$GAME" --plain < keys > plain.txt
{ tr ' \f' '\n\n' < plain.txt; tr ' ' '\n' <<< "$MORE"; } | sed '/^$/d' | sort -u > words.txt

# The game's lines from the one beginning with $1 to the one containing $2, joined.
plain_lines() {
  sed -n "/^$1/,/$2/p" plain.txt | tr '\n' ' ' | tr -s ' ' | sed 's/ $//'
}
no_cut_words() {  # what it shows
  local cut
  cut=$(screen | tr ' ' '\n' | sed '/^$/d' | sort -u | comm -23 - words.txt)
  [[ -z $cut ]] || fail "$1: words cut on the screen: $(echo $cut)"
}
# Presses x at each of the window's own waits until the last line is $1 (its
# indent aside).
read_on_to() {  # last line, what it shows
  local i
  for ((i = 0; i < 50; i++)); do
    [[ "$(last_line | sed 's/^ *//')" == "$1" ]] && return 0
    if [[ "$(last_line)" == "$MORE" ]]; then
      no_cut_words "$2, at the window's wait"
      keys x
      eventually eval '[[ "$(last_line)" != "$MORE" ]]'
    else
      sleep 0.1
    fi
  done
  fail "$2: expected the last line '$1', got '$(last_line)'"
}

# The notice, for each way of being small.
for size in "80 20 ingrandiscila" "60 25 allargala" "60 20 ingrandiscila"; do
  read -r columns rows advice <<< "$size"
  start_pane "$GAME" "$columns" "$rows"
  expect_joined "La finestra è di $columns × $rows, ma il gioco è pensato per 80 × 25: $advice, se puoi." \
    "a window of $columns x $rows"
  expect_last_line "(premi un tasto per continuare)" "a window of $columns x $rows"
  sleep 0.3
  ! screen_has "premi <spazio>" || fail "$columns x $rows: the title came before a key was pressed"
done
keys x
expect_screen_has "CUNICOLARIA vers. 2.0" "the title after the notice"

# One row short: the title's empty first rows may scroll away, and it needs no wait.
start_pane "$GAME" 80 24
expect_last_line "(premi un tasto per continuare)" "80 x 24"
keys x
expect_screen_has "(premi <spazio> per continuare)" "the title at 80 x 24"
! screen_has "$MORE" || fail "the title at 80 x 24 waited for a key"
expect_screen_has "CUNICOLARIA vers. 2.0" "the title at 80 x 24"

# Wide enough: the title screen is the game's rows, as they are, and no notice.
for size in "80 25" "120 30"; do
  read -r columns rows <<< "$size"
  start_pane "$GAME" "$columns" "$rows"
  read_on_to "(premi <spazio> per continuare)" "a window of $columns x $rows"
  diff <(screen | sed 's/ *$//; /^$/d') \
    <(sed -n '/%%%%/,/(premi <spazio>/p' plain.txt | tr -d '\f' | sed 's/ *$//; /^$/d') ||
    fail "$columns x $rows: the title is not the game's own layout"
  ! screen_has "La finestra" || fail "a window of $columns x $rows was told it is small"
done

# 60 x 20, then 50 columns: every word whole, every page read before it scrolls.
start_pane "$GAME" 60 20
expect_last_line "(premi un tasto per continuare)" "60 x 20"
keys x
read_on_to "$MORE" "the title at 60 x 20"
expect_screen_has "CUNICOLARIA vers. 2.0" "the top of the title before the window's wait"
read_on_to "(premi <spazio> per continuare)" "the title at 60 x 20"
no_cut_words "the title at 60 x 20"
expect_joined "ANNULLA ritira l'ultima mossa, MAPPA mostra i luoghi visitati e SUGGERIMENTO ti dà" \
  "the title's last lines at 60 x 20"
keys Space
read_on_to "- Premi <spazio> per continuare -" "the first page at 60 x 20"
expect_joined "$(plain_lines "Sei il rappresentante" "in tasca.")" "the first page at 60 x 20"
no_cut_words "the first page at 60 x 20"
keys Space
read_on_to "- Premi <spazio> per continuare -" "the second page at 60 x 20"
expect_joined "$(plain_lines "Il preside ti accoglie" "dodici firme.")" "the second page at 60 x 20"
no_cut_words "the second page at 60 x 20"
keys Space
read_on_to "Cosa devo fare ?" "the first turn at 60 x 20"
type_text "esamina"
keys Enter
expect_screen_has "Non noto nulla di particolare." "a turn at 60 x 20"
read_on_to "Cosa devo fare ?" "a turn at 60 x 20"
no_cut_words "a turn at 60 x 20"

tm resize-window -t game -x 50 -y 20
eventually eval '[[ $(tm display-message -p -t game "#{pane_width}") == 50 ]]' ||
  fail "the window did not become 50 columns wide"
type_text "aiuto"
keys Enter
read_on_to "- Premi <spazio> per continuare -" "the help at 50 x 20"
expect_joined "$(plain_lines "SALVA " "Se vuoi un consiglio")" "the help at 50 x 20"
no_cut_words "the help at 50 x 20"
keys Space
for command in n e "guarda orologio"; do
  read_on_to "Cosa devo fare ?" "before $command at 50 x 20"
  type_text "$command"
  keys Enter
done
expect_screen_has "Il sole tramonta alle sette e mezza..." "the turns at 50 x 20"
read_on_to "Cosa devo fare ?" "the turns at 50 x 20"
no_cut_words "the turns at 50 x 20"
# The emergency table is laid out by print zones: its rows are cut at the edge.
type_text "z"
keys Enter
expect_screen_has " 1986 " "the emergency table at 50 x 20"
diff <(screen | grep '^ 19[78][0-9] ' | sed 's/ *$//') \
  <(grep '^ 19[78][0-9] ' plain.txt | cut -c 1-50 | sed 's/ *$//') ||
  fail "the emergency table at 50 columns is not its rows cut at the edge"
keys Space
read_on_to "Cosa devo fare ?" "after the emergency table at 50 x 20"

# Narrower than the title's frame: its rows are cut at the edge, never wrapped.
# The title's broken lines make it longer than the window: it waits with the
# frame still in sight.
start_pane "$GAME" 40 25
keys x
expect_last_line "$MORE" "the title at 40 x 25"
diff <(screen | grep -F '%' | sed 's/ *$//') \
  <(grep -F '%' plain.txt | sed 's/^ *//' | cut -c 1-40 | sed 's/ *$//') ||
  fail "the title's frame at 40 columns is not the frame cut at the edge"

# A line being typed is drawn again after a resize: 120 characters from column
# 18 run onto a second row at 80 columns, a third at 50.
start_pane "$GAME"
reach_prompt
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

echo "terminal window: ok"
