#!/usr/bin/env bash
# The reasons a file could not be saved, loaded or logged, as an Italian reader
# asked for them: no earlier wording is left anywhere the player or a reader of
# the manual pages can meet it (the game, the page, the manual pages, the
# transcripts and the tests' fixtures).
# Usage: file_reasons_wording.sh GAME (the game is not used)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
earlier=(
  "permesso negato"                            # now: non ho il permesso di scrivere nella cartella
  "protetto in scrittura"                      # now: SITUAZ.SIT è protetto da scrittura
  "non è un file normale"                      # now: SITUAZ.SIT non è un file vero e proprio
  "troppi collegamenti simbolici concatenati"  # now: ... rimanda a troppi collegamenti simbolici
)
status=0
for phrase in "${earlier[@]}"; do
  if found=$(grep -rnF --exclude-dir=scripts "$phrase" console engine story web/*.js web/*.in \
      main.cpp docs tests 2>/dev/null); then
    echo "FAIL: the earlier wording \"$phrase\" is still there:"
    echo "$found"
    status=1
  fi
done
[ $status -eq 0 ] && echo "none of the ${#earlier[@]} earlier wordings is left"
exit $status
