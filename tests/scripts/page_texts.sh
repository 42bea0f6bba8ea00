#!/usr/bin/env bash
# The page's catalogues made its table (web/page_texts.cmake) as a translator's
# tool leaves them: strings wrapped over several lines, quotes and line ends
# escaped, a fuzzy entry and an untranslated one (both left to the Italian), the
# language's own name from the header; and po/web/en.po itself reads whole.
set -euo pipefail
source "$(dirname "$0")/skip.bash"
root="$(cd "$(dirname "$0")/../.." && pwd)"
command -v node >/dev/null || skip_unless_ci "no node"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

cat > "$scratch/xx.po" <<'PO'
# A fixture catalogue.
msgid ""
msgstr ""
"Language: xx\n"
"X-Language-Name: Lingua di prova\n"

#. wrapped as Poedit wraps a long text
msgid ""
"Se chiudi la pagina, "
"la prossima volta potrai continuare."
msgstr ""
"If you close the page, "
"next time you can carry on."

msgid "Il \"gioco\""
msgstr "The \"game\"\nand a second line; with a semicolon"

#, fuzzy
msgid "Mappa"
msgstr "Carte"

msgid "Continua"
msgstr ""
PO
cat > "$scratch/write.cmake" <<CMAKE
include($root/web/page_texts.cmake)
write_page_texts($scratch/texts.mjs "$scratch/xx.po;$root/po/web/en.po")
CMAKE
cmake -P "$scratch/write.cmake"

ROOT="$root" node --input-type=module - "$scratch/texts.mjs" <<'JS'
import assert from 'node:assert/strict';
const { default: table } = await import(process.argv[2]);
assert.deepEqual(table.xx, {
  name: 'Lingua di prova',
  texts: {
    'Se chiudi la pagina, la prossima volta potrai continuare.': 'If you close the page, next time you can carry on.',
    'Il "gioco"': 'The "game"\nand a second line; with a semicolon',
  },
});
assert.equal(table.en.name, 'English');
assert.equal(table.en.texts['Come si gioca'], 'How to play');
assert.equal(table.en.texts["Annulla l'ultima mossa"], 'Undo last move');
// Every entry of the English catalogue is in the table.
const fs = await import('node:fs');
const entries = fs.readFileSync(new URL('../../po/web/en.po', `file://${process.env.ROOT}/tests/scripts/`), 'utf8')
  .split('\n').filter((line) => line.startsWith('msgid "') && line !== 'msgid ""').length;
assert.equal(Object.keys(table.en.texts).length, entries);
JS
echo "page catalogues read as written"
