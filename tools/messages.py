#!/usr/bin/env python3
"""The game's message catalogues: gettext PO files whose msgid is the Italian text.
The build makes them C++ tables with data/message_tables.cmake; this is for
whoever writes texts and for the tests.

  messages.py extract [POT]        writes po/cunicolaria.pot from the sources
  messages.py update PO...         brings catalogues up to the template, keeping
                                   their translations (new texts untranslated)
  messages.py json PO OUT          writes one catalogue as {msgid: msgstr}
  messages.py check                the catalogue rules, for the tests

A text reaches the catalogue when the code writes it as tr("..."), g.tr("..."),
tr(language, "..."), trc("context", "...") or N_("...") (a text of a constant
table, translated where it is printed). Adjacent literals are one text, as the
compiler joins them. `%s` stands for what the code fills in, in order.
"""
import json
import pathlib
import re
import sys
import unicodedata

ROOT = pathlib.Path(__file__).resolve().parent.parent
PO_DIR = ROOT / "po"
TEMPLATE = PO_DIR / "cunicolaria.pot"
# Where the player's texts are written: every C++ source of the game itself, not
# of its tests, benchmarks or builds.
NOT_THE_GAME = {"tests", "bench", "tools", "packaging", "docs", "node_modules", ".git"}
WIDTH = 79  # the widest line on the 80-column screen

LITERAL = r'"(?:[^"\\\n]|\\.)*"'
LITERALS = r'(?:' + LITERAL + r'\s*)+'
# tr( [language ,] "..." )  trc( [language ,] "ctx" , "..." )  N_( "..." )
CALL = re.compile(
    r'(?<![A-Za-z0-9_])(?P<fn>tr|trc|N_)\(\s*(?:[A-Za-z_][A-Za-z0-9_.()>-]*\s*,\s*)?'
    r'(?:(?P<ctx>' + LITERAL + r')\s*,\s*)?(?P<text>' + LITERALS + r')\s*\)')


def unescape_c(body):
    """The bytes of a C/C++ string literal's body, as the compiler reads them."""
    out = bytearray()
    raw = body.encode("utf-8")
    i = 0
    simple = {ord("n"): 10, ord("t"): 9, ord("r"): 13, ord("\\"): 92, ord('"'): 34,
              ord("'"): 39, ord("?"): 63, ord("a"): 7, ord("b"): 8, ord("f"): 12,
              ord("v"): 11}
    while i < len(raw):
        c = raw[i]
        if c != 92:
            out.append(c)
            i += 1
            continue
        e = raw[i + 1]
        if e in simple:
            out.append(simple[e])
            i += 2
        elif e == ord("x"):
            j = i + 2
            while j < len(raw) and chr(raw[j]) in "0123456789abcdefABCDEF":
                j += 1
            out.append(int(raw[i + 2:j], 16) & 0xFF)
            i = j
        elif chr(e) in "01234567":
            j = i + 1
            while j < len(raw) and j < i + 4 and chr(raw[j]) in "01234567":
                j += 1
            out.append(int(raw[i + 1:j], 8) & 0xFF)
            i = j
        else:
            raise ValueError("unknown escape \\" + chr(e))
    return out.decode("utf-8")


def join_literals(text):
    return "".join(unescape_c(m[1:-1]) for m in re.findall(LITERAL, text))


def strip_comments(code):
    """The code with its comments blanked out (line numbers kept)."""
    out = []
    i = 0
    n = len(code)
    while i < n:
        c = code[i]
        if c == '"':
            m = re.compile(LITERAL).match(code, i)
            end = m.end() if m else i + 1
            out.append(code[i:end])
            i = end
        elif c == "'" and i + 2 < n:
            m = re.compile(r"'(?:[^'\\\n]|\\.)+'").match(code, i)
            end = m.end() if m else i + 1
            out.append(code[i:end])
            i = end
        elif code.startswith("//", i):
            end = code.find("\n", i)
            end = n if end < 0 else end
            out.append(" " * (end - i))
            i = end
        elif code.startswith("/*", i):
            end = code.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(re.sub(r"[^\n]", " ", code[i:end]))
            i = end
        else:
            out.append(c)
            i += 1
    return "".join(out)


def sources():
    for path in sorted(ROOT.rglob("*")):
        parts = path.relative_to(ROOT).parts
        if not path.name.endswith((".cpp", ".h", ".h.in")) or not path.is_file():
            continue
        if parts[0] in NOT_THE_GAME or parts[0].startswith("build"):
            continue
        yield path


def extract():
    """Every marked text: {(context, msgid): [places]}, in the order first met."""
    found = {}
    for path in sources():
        code = strip_comments(path.read_text(encoding="utf-8"))
        for m in CALL.finditer(code):
            ctx = unescape_c(m.group("ctx")[1:-1]) if m.group("ctx") else None
            if (m.group("fn") == "trc") != (ctx is not None):
                continue
            text = join_literals(m.group("text"))
            line = code.count("\n", 0, m.start()) + 1
            where = f"{path.relative_to(ROOT)}:{line}"
            found.setdefault((ctx, text), []).append(where)
    return found


# --- PO files ---------------------------------------------------------------------


def po_quote(text):
    """One PO string, split after each line end as the gettext tools write it."""
    def escape(part):
        part = part.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "\\t")
        return part.replace("\n", "\\n")
    if "\n" not in text[:-1]:
        return '"' + escape(text) + '"'
    parts = text.split("\n")
    pieces = [p + "\n" for p in parts[:-1]] + ([parts[-1]] if parts[-1] else [])
    return '""\n' + "\n".join('"' + escape(p) + '"' for p in pieces)


def po_unquote(literal):
    return unescape_c(literal.strip()[1:-1])


class Entry:
    def __init__(self):
        self.comments = []  # lines as they stand, "#" included
        self.flags = set()
        self.context = None
        self.msgid = None
        self.msgstr = ""
        self.line = 0

    @property
    def key(self):
        return (self.context, self.msgid)


def read_po(path):
    """The entries of a PO file, the header (msgid "") first when it has one."""
    entries = []
    entry = Entry()
    field = None
    for number, raw in enumerate(pathlib.Path(path).read_text(encoding="utf-8").splitlines(), 1):
        line = raw.strip()
        if not line:
            if entry.msgid is not None:
                entries.append(entry)
            entry, field = Entry(), None
            continue
        if line.startswith("#"):
            if entry.msgid is not None:
                entries.append(entry)
                entry, field = Entry(), None
            if line.startswith("#,"):
                entry.flags.update(f.strip() for f in line[2:].split(","))
            entry.comments.append(raw)
            continue
        m = re.match(r'(msgctxt|msgid|msgstr)\s+(".*")$', line)
        if m:
            if m.group(1) in ("msgctxt", "msgid") and entry.msgid is not None:
                entries.append(entry)
                entry = Entry()
            field = m.group(1)
            value = po_unquote(m.group(2))
            if field == "msgctxt":
                entry.context = value
            elif field == "msgid":
                entry.msgid, entry.line = value, number
            else:
                entry.msgstr = value
            continue
        if line.startswith('"') and field:
            value = po_unquote(line)
            if field == "msgctxt":
                entry.context += value
            elif field == "msgid":
                entry.msgid += value
            else:
                entry.msgstr += value
            continue
        raise SystemExit(f"{path}:{number}: a line that is no part of a PO entry")
    if entry.msgid is not None:
        entries.append(entry)
    return entries


def header_field(entries, name):
    for e in entries:
        if e.msgid == "" and e.context is None:
            for line in e.msgstr.split("\n"):
                if line.lower().startswith(name.lower() + ":"):
                    return line.split(":", 1)[1].strip()
    return ""


def write_template(found, path):
    out = ['# The texts of the game\'s code, for its translations (po/<language>.po).',
           '# Made by tools/messages.py extract; every msgid is the Italian text.',
           'msgid ""',
           'msgstr ""',
           '"Project-Id-Version: cunicolaria\\n"',
           '"MIME-Version: 1.0\\n"',
           '"Content-Type: text/plain; charset=UTF-8\\n"',
           '"Content-Transfer-Encoding: 8bit\\n"',
           '']
    for (ctx, text), places in found.items():
        # Files without lines, so that an edit elsewhere leaves the template alone.
        files = dict.fromkeys(place.rsplit(":", 1)[0] for place in places)
        out.append("#: " + " ".join(files))
        if "%s" in text:
            out.append("#, c-format")
        if ctx is not None:
            out.append("msgctxt " + po_quote(ctx))
        out.append("msgid " + po_quote(text))
        out.append('msgstr ""')
        out.append("")
    pathlib.Path(path).write_text("\n".join(out), encoding="utf-8")


def translated(entries):
    """The entries a game may show: translated, not fuzzy, not the header."""
    return [e for e in entries if e.msgid and e.msgstr and "fuzzy" not in e.flags]


# --- The rules ------------------------------------------------------------------------


def columns(line):
    """Screen columns of a line: characters, combining marks taking none."""
    return sum(0 if unicodedata.combining(c) else 1 for c in line)


PLACEHOLDER = re.compile(r"%[sd%]")
# A literal with words in it, handed straight to the screen without the catalogue.
UNMARKED = re.compile(
    r'(?<![A-Za-z0-9_])(?:say|print|print_line|say_and_wait|say_failure)\(\s*'
    r'(?:[A-Za-z_][A-Za-z0-9_]*\s*,\s*)?(' + LITERALS + r')')


def unmarked_texts():
    problems = []
    for path in sources():
        code = strip_comments(path.read_text(encoding="utf-8"))
        for m in UNMARKED.finditer(code):
            text = join_literals(m.group(1))
            if re.search(r"[A-Za-zÀ-ÿ]{2,}", text):
                line = code.count("\n", 0, m.start()) + 1
                problems.append(f"{path.relative_to(ROOT)}:{line}: the text {text!r} does not "
                                "go through the catalogue: write it as tr(\"...\")")
    return problems


# A literal that reads as Italian prose: a blank, and an accented letter or one of
# the words Italian uses most. File names, keys and words of the protocol have
# no blank; a text of the game that has one must go through the catalogue.
ITALIAN = re.compile(r"[àèéìòùÈ]|(?<![A-Za-z])(il|la|le|non|che|di|della|del|partita|sei|sono|"
                     r"una|un|per|gioco|premi|riesco|posso|nessun|manca|cartella|utente)"
                     r"(?![A-Za-z])")


def italian_literals():
    problems = []
    for path in sources():
        code = strip_comments(path.read_text(encoding="utf-8"))
        marked = CALL.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), code)
        for m in re.finditer(LITERAL, marked):
            text = unescape_c(m.group(0)[1:-1])
            if " " in text.strip() and ITALIAN.search(text):
                line = marked.count("\n", 0, m.start()) + 1
                problems.append(f"{path.relative_to(ROOT)}:{line}: the Italian text {text!r} does "
                                "not go through the catalogue: write it as tr(\"...\") or "
                                "N_(\"...\")")
    return problems


def check():
    problems = unmarked_texts() + italian_literals()
    found = extract()
    template = {e.key: e for e in read_po(TEMPLATE) if e.msgid}
    for key, places in found.items():
        if key not in template:
            problems.append(f"{places[0]}: the text {key[1]!r} is not in po/cunicolaria.pot: "
                            "run tools/messages.py extract and translate it in po/*.po")
    for key in template:
        if key not in found:
            problems.append(f"po/cunicolaria.pot: {key[1]!r} is no longer in the code: "
                            "run tools/messages.py extract")
    for po in sorted(PO_DIR.glob("*.po")):
        entries = {e.key: e for e in read_po(po) if e.msgid}
        for key, places in found.items():
            e = entries.get(key)
            where = f"{po.relative_to(ROOT)}:{e.line}" if e else str(po.relative_to(ROOT))
            if e is None or not e.msgstr or "fuzzy" in e.flags:
                problems.append(f"{where}: no translation of {key[1]!r} ({places[0]})")
                continue
            if PLACEHOLDER.findall(e.msgid) != PLACEHOLDER.findall(e.msgstr):
                problems.append(f"{where}: the placeholders of {key[1]!r} differ in order "
                                "or number")
            if e.msgid.count("\n") != e.msgstr.count("\n"):
                problems.append(f"{where}: {key[1]!r} has {e.msgid.count(chr(10)) + 1} lines, "
                                f"its translation {e.msgstr.count(chr(10)) + 1}")
            for line in e.msgstr.split("\n"):
                if columns(line) > WIDTH:
                    problems.append(f"{where}: a line of {columns(line)} columns: {line!r}")
            if e.msgid.endswith(" ") != e.msgstr.endswith(" "):
                problems.append(f"{where}: {key[1]!r} and its translation differ in the blank "
                                "at the end")
        for key, e in entries.items():
            if key not in found and "fuzzy" not in e.flags and e.msgstr:
                problems.append(f"{po.relative_to(ROOT)}:{e.line}: {key[1]!r} is no longer in "
                                "the code")
    return problems


def write_po(path, header, template_entries, old):
    """A catalogue in the template's order, with the translations of `old`."""
    out = []
    if header is not None:
        out += header.comments
        out.append('msgid ""')
        out.append("msgstr " + po_quote(header.msgstr))
        out.append("")
    for e in template_entries:
        kept = old.get(e.key)
        comments = [c for c in (kept.comments if kept else []) if not c.startswith(("#:", "#,"))]
        out += comments + [c for c in e.comments if c.startswith(("#:", "#."))]
        flags = set(e.flags) | (kept.flags & {"fuzzy"} if kept else set())
        if flags:
            out.append("#, " + ", ".join(sorted(flags)))
        if e.context is not None:
            out.append("msgctxt " + po_quote(e.context))
        out.append("msgid " + po_quote(e.msgid))
        out.append("msgstr " + po_quote(kept.msgstr if kept else ""))
        out.append("")
    pathlib.Path(path).write_text("\n".join(out), encoding="utf-8")


def update(po_paths):
    template = [e for e in read_po(TEMPLATE) if e.msgid]
    for path in po_paths:
        entries = read_po(path) if pathlib.Path(path).exists() else []
        header = next((e for e in entries if e.msgid == "" and e.context is None), None)
        old = {e.key: e for e in entries if e.msgid}
        write_po(path, header, template, old)


def main(argv):
    if len(argv) >= 1 and argv[0] == "extract":
        write_template(extract(), argv[1] if len(argv) > 1 else TEMPLATE)
    elif len(argv) >= 2 and argv[0] == "update":
        update(argv[1:])
    elif len(argv) == 3 and argv[0] == "json":
        entries = translated(read_po(argv[1]))
        table = {e.msgid: e.msgstr for e in entries if e.context is None}
        pathlib.Path(argv[2]).write_text(json.dumps(table, ensure_ascii=False, indent=1),
                                         encoding="utf-8")
    elif argv == ["check"]:
        problems = check()
        for p in problems:
            print(p)
        return 1 if problems else 0
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
