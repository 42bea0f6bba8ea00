#!/usr/bin/env bash
# The English edition around the game: the language chosen by --lingua or by the
# environment as the gettext programs read it, --help in either language, one
# saved game for both, and no Italian left in what the English edition shows.
# $1: the game.
set -euo pipefail
game=$(realpath "$1")
root="$(cd "$(dirname "$0")/../.." && pwd)"
fail() { echo "FAIL: $*" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The first prompt of a game started with the environment and options given, in
# an environment that holds nothing else of the locale.
first_prompt() {
  local settings=() options=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do settings+=("$1"); shift; done
  [ $# -gt 0 ] && shift && options=("$@")
  printf '   \n' | env -i PATH="$PATH" HOME="$scratch" "${settings[@]}" "$game" --plain \
    "${options[@]}" | grep -o -m 1 -e 'Cosa devo fare ?' -e 'What shall I do?' || true
}
it='Cosa devo fare ?'
en='What shall I do?'
while IFS='|' read -r wanted settings options; do
  # shellcheck disable=SC2086  # the cases' words are meant to split
  got=$(first_prompt $settings -- $options)
  [ "$got" = "${!wanted}" ] || fail "with '$settings' and '$options' the game spoke '$got'"
done <<'CASES'
it||
it|LANG=C.UTF-8|
it|LANG=it_IT.UTF-8|
en|LANG=en_US.UTF-8|
en|LC_MESSAGES=en_GB|
en|LC_ALL=en_IE.UTF-8 LANG=it_IT.UTF-8|
it|LC_ALL=it_IT.UTF-8 LANG=en_US.UTF-8|
en|LANGUAGE=en LANG=it_IT.UTF-8|
it|LANGUAGE=it LANG=en_US.UTF-8|
en|LANGUAGE=fr:en:it LANG=fr_FR.UTF-8|
it|LANGUAGE=de LANG=de_DE.UTF-8|
it|LANG=fr_FR.UTF-8|
it|LANG=en_US.UTF-8|--lingua it
en|LANG=it_IT.UTF-8|--lingua en
en||--lingua=EN
CASES

status=0
err=$("$game" --lingua fr 2>&1 >/dev/null </dev/null) || status=$?
[ "$status" = 2 ] && [ "$(head -n 1 <<<"$err")" = 'cunicolaria: lingua sconosciuta: «fr» (it oppure en)' ] ||
  fail "--lingua fr said ($status): $err"

# --help in the language chosen, wherever --lingua stands, within 79 columns.
english=$("$game" --help --lingua en)
italian=$("$game" --lingua it --help)
head -n 1 <<<"$english" | grep -q ' - an Italian text adventure, in English\.$' ||
  fail "--help in English opens with: $(head -n 1 <<<"$english")"
head -n 1 <<<"$italian" | grep -q " - un'avventura testuale in italiano\.$" ||
  fail "--help in Italian opens with: $(head -n 1 <<<"$italian")"
for text in "$english" "$italian"; do
  wide=$(awk '{ if (length($0) > 79) print }' <<<"$text")
  [ -z "$wide" ] || fail "--help has lines over 79 columns: $wide"
done

# One saved game for both languages: a game saved in Italian, restored and saved
# again in English, writes the bytes that the same in Italian writes, and back;
# the English game goes on from the Italian one's room and score.
cd "$scratch"
restore_and_save() {  # $1: it or en; the saved game from $2 into $3
  cp "$2" SITUAZ.SIT
  if [ "$1" = it ]; then
    printf '   \nRIPRENDI\nSALVA\nBASTA\nS\n' | "$game" --plain --lingua it
  else
    printf '   \nRESTORE\nSAVE\nQUIT\nY\n' | "$game" --plain --lingua en
  fi
  mv SITUAZ.SIT "$3"
}
printf '   \nFIRMA PETIZIONE\nS\nE\nLASCIA OROLOGIO\nSALVA\nBASTA\nS\n' | "$game" --plain >/dev/null
mv SITUAZ.SIT italian.sit
english=$(restore_and_save en italian.sit by_english.sit)
restore_and_save it italian.sit by_italian.sit >/dev/null
cmp -s by_english.sit by_italian.sit || fail "RESTORE and SAVE in English wrote other bytes"
grep -q 'You are on the avenue, in front of an ornamental fountain\.' <<<"$english" ||
  fail "the English game did not go on from the Italian one's room"
grep -q '^Your score is 14 $' <<<"$english" || fail "the English score is not the Italian game's"
restore_and_save it by_english.sit back_in_italian.sit >/dev/null
restore_and_save en by_italian.sit back_in_english.sit >/dev/null
cmp -s back_in_italian.sit back_in_english.sit || fail "RIPRENDI of an English save wrote other bytes"

# No Italian left: every screen of the transcripts played in English from the
# start, read for the words Italian uses most and for accented letters, but for
# the names that stay Italian.
english_screens=()
for args in "$root"/tests/transcripts/*/*.args; do
  grep -q -- '--lingua en' "$args" && english_screens+=("${args%.args}.out")
done
[ ${#english_screens[@]} -gt 0 ] || fail "no transcript is played in English"
python3 - "${english_screens[@]}" <<'PY'
import re
import sys

KEPT = ["Libera Università Internazionale", "appello straordinario",
        "PASTA ALLA PIETRO", "via Istria", "via Pezzali", "Gehen, ging, gegangen",
        "QVI STVDENS INTRAT DOCTOR EXIBIT", "SI TAXAS SOLVERIT ET PRAESIDI PLACVERIT"]
WORDS = set("""il gli della delle degli dello del che non sei sono hai questo questa
quello anche cosa dove qui qua nella nello nel alla alle dalla dal dei ciao grazie
premi partita gioco firma firme preside devo vuoi ancora giocare niente nulla tuo
tua lui molto poi sulla sul ecco bene fatto vedo essere uno una tutto tutti solo
suggerimento pomeriggio mancano manca minuti ore punto petizione tesserino ragazza
scrivi comando volta soluzione mentre senza sempre ogni chi quando oppure cartella
conservata riprendere lingua sbrigati tramonto tramonta""".split())
problems = []
for path in sys.argv[1:]:
    for number, line in enumerate(open(path, encoding="utf-8"), 1):
        text = line
        for kept in KEPT:
            text = text.replace(kept, "")
        found = sorted({w for w in re.findall(r"[a-zàèéìòù'-]+", text.lower())
                        if w.strip("'") in WORDS})
        if found or re.search(r"[àèéìòùÈÀ]", text):
            problems.append(f"{path}:{number}: {line.rstrip()}  ({' '.join(found)})")
for p in problems:
    print("Italian in the English edition:", p)
sys.exit(1 if problems else 0)
PY
echo "the English edition: every check passed"
