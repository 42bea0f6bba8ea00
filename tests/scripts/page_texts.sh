#!/usr/bin/env bash
# The page's list of its languages (web/page_texts.cmake), read from catalogues as
# a translator's tool leaves them (strings wrapped over several lines, quotes
# escaped, fuzzy and untranslated entries): each language under its own name from
# the header, and no text of it, which is its pack's (web/site.cmake).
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

node --input-type=module - "$scratch/texts.mjs" <<'JS'
import assert from 'node:assert/strict';
const { default: table } = await import(process.argv[2]);
assert.deepEqual(table, { xx: { name: 'Lingua di prova' }, en: { name: 'English' } });
JS
echo "the page's languages read as written"
