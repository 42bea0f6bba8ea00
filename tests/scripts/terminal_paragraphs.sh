#!/bin/bash
# A window narrower than the game's reads its prose by paragraphs: the rows of the
# introduction are joined and broken again at the window's width, so that no row
# ends while the next word would fit; every word of the plain transcript shows
# whole, and the turn start keeps the room and each thing seen on rows of their own.
source "$(dirname "$0")/terminal_lib.bash"

MORE="- Premi un tasto per continuare -"
printf ' \n \n \nn\ne\n' > keys
"$GAME" --plain < keys > plain.txt
tr ' \f' '\n\n' < plain.txt | sed '/^$/d' | sort -u > words.txt

# The game's lines from the one beginning with $1 to the one containing $2, joined.
plain_lines() {
  sed -n "/^$1/,/$2/p" plain.txt | tr '\n' ' ' | tr -s ' ' | sed 's/ $//'
}
# The rows on the screen from the one beginning with $1 to the one containing $2.
screen_rows() { screen | sed -n "/^$1/,/$2/p"; }

# No row of the paragraph ends while the next row's first word would fit on it.
no_stub() {  # first words, last words, width, what it shows
  local rows row next
  mapfile -t rows < <(screen_rows "$1" "$2")
  ((${#rows[@]} > 1)) || fail "$4: the paragraph is not on the screen"
  for ((i = 0; i + 1 < ${#rows[@]}; i++)); do
    row=${rows[i]%% }
    next=${rows[i + 1]%% *}
    ((${#row} <= $3)) || fail "$4: a row wider than the window: '$row'"
    ((${#row} + 1 + ${#next} > $3)) || fail "$4: the row '$row' ends though '$next' would fit"
  done
}
no_cut_words() {  # what it shows
  local cut
  cut=$(screen | tr ' ' '\n' | sed '/^$/d' | sort -u | comm -23 - <(sort -u words.txt <(tr ' ' '\n' <<< "$MORE")))
  [[ -z $cut ]] || fail "$1: words cut on the screen: $(echo $cut)"
}

for columns in 50 60; do
  what="at $columns columns"
  start_pane "$GAME" "$columns" 40
  expect_last_line "(premi un tasto per continuare)" "the notice $what"
  keys x
  expect_screen_has "(premi <spazio> per continuare)" "the title $what"
  keys Space
  expect_last_line "- Premi <spazio> per continuare -" "the first page $what"
  [[ "$(screen_rows "Sei il rappresentante" "tasca\.$" | tr '\n' ' ' | tr -s ' ' | sed 's/ $//')" == \
    "$(plain_lines "Sei il rappresentante" "in tasca.")" ]] || fail "the first page $what is not its words"
  no_stub "Sei il rappresentante" "tasca\.$" "$columns" "the first page $what"
  no_cut_words "the first page $what"
  keys Space
  expect_last_line "- Premi <spazio> per continuare -" "the second page $what"
  no_stub "Il preside ti accoglie" "firme\.$" "$columns" "the second page $what"
  no_cut_words "the second page $what"
  keys Space
  expect_last_line "Cosa devo fare ?" "the first turn $what"
  # The room and what is seen there: each on a row of its own.
  screen | grep -qx "Sei su un bello spiazzo con delle panchine." ||
    fail "the room line $what is not a row of its own"
  screen | grep -qx "Vedo una gorgogliante fontanella." || fail "a thing seen $what is not a row of its own"
  for command in n e; do
    type_text "$command"
    keys Enter
    expect_screen_has "Cosa devo fare ? $command" "$command $what"
    expect_last_line "Cosa devo fare ?" "after $command $what"
  done
  no_cut_words "the turns $what"
done

echo "terminal paragraphs: ok"
