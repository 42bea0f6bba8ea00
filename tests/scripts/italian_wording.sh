#!/usr/bin/env bash
# Our own Italian as a native reader asked for it: none of the wordings it
# replaced is left in the Italian manual page, the game's messages, the story's
# own prose or the page. Each file is read as one line, blanks squeezed, so that
# a phrase broken across the manual page's source lines is still found. (The
# reasons a file could not be used have a test of their own.)
# Usage: italian_wording.sh GAME (the game is not used)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
earlier=(
  # the Italian manual page
  "scrive lo schermo"                # manda sull'uscita standard il testo dello schermo
  "prende il carattere successivo"   # legge il carattere successivo
  "la pulizia dello schermo"         # quando cancella lo schermo
  "ogni riga inserita"               # ogni riga così come l'hai scritta
  "ha la forma dell'ingresso"        # ha lo stesso formato che la modalità semplice legge
  "fino allo stesso schermo"         # schermata per schermata
  "(un disco pieno)"                 # (per esempio perché il disco è pieno)
  "dove il giocatore"                # se il giocatore ha il diritto di assegnarlo
  "che nomina in una riga"           # e ne indica il motivo in una riga
  "con stato 0"                      # con valore 0
  "l'errore si presenta"             # finché l'errore non si ripresenta
  "lo schermo che mostra"            # tutto ciò che appare sullo schermo, errore compreso
  "FILE e poche parole"              # allegando FILE e spiegando in poche parole
  "Correggere la riga di comando"    # Correggere il comando mentre lo scrivi
  "che il gioco sa"                  # Tutti i dati del gioco sono contenuti nel programma
  # the story's own prose and the saved game's messages
  "ti spiega strizzando"             # aggiunge strizzandoti l'occhio
  "squisita gentilezza"              # molta cordialità
  "goffo lancio"                     # lancio maldestro
  "il valore n."                     # il 18º numero ha troppe cifre
  # the page
  "non riesco a leggerlo"            # non sono riuscito a leggerlo
)
files=(docs/cunicolaria.it.6 main.cpp version.h.in story/*.cpp data/*.dat console/*.cpp
  web/*.js web/*.html)
status=0
for file in "${files[@]}"; do
  [ -f "$file" ] || continue
  text=$(tr '\n' ' ' <"$file" | tr -s ' ')
  for phrase in "${earlier[@]}"; do
    if [[ $text == *"$phrase"* ]]; then
      echo "FAIL: the earlier wording \"$phrase\" is still in $file"
      status=1
    fi
  done
done
[ $status -eq 0 ] && echo "none of the ${#earlier[@]} earlier wordings is left"
exit $status
