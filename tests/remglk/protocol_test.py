"""The game as the IF tools drive it (--remglk): a session event by event, each
step with what its update must show; malformed events among them, each answered
with an error while the game keeps waiting; and a whole winning afternoon whose
text is the plain edition's."""

import sys

from remglk import (INIT, WIN, Game, awaited, cleared, pages_of_plain, pages_of_updates,
                    plain_output, play_script, script_of, status_line, story_text)

game = sys.argv[1]
failures = []


def check(name, condition, detail=""):
    if not condition:
        failures.append(f"{name}: {detail}")


def windows_ok(u):
    kinds = {w["type"]: w for w in u.get("windows", [])}
    return ("buffer" in kinds and "grid" in kinds and kinds["grid"]["gridheight"] == 1
            and kinds["grid"]["gridwidth"] == 80 and kinds["buffer"]["height"] == 23)


def error_says(*words):
    return lambda m: m["type"] == "error" and all(w in m["message"] for w in words)


# Each step: a name, what is sent (an event, or raw bytes for a line that is no
# event), and what the answer must be. Malformed events are followed by a valid
# step, so that the game is seen still playing from where it was.
TO_PROMPT = [("title", {"type": "char", "window": 1, "value": " "}, None),
             ("first page", {"type": "char", "window": 1, "value": " "}, None),
             ("second page", {"type": "char", "window": 1, "value": " "}, None)]
BIG = b'{"type":"line","gen":1,"window":1,"value":"' + b"x" * (1 << 20) + b'"}\n'
STEPS = [
    ("an event before init", {"type": "line", "window": 1, "value": "n"},
     error_says("init")),
    ("first update: windows, the title, a key wait", INIT,
     lambda u: windows_ok(u) and "CUNICOLARIA vers. 2.0" in story_text(u)
     and awaited(u) == "char" and u["gen"] == 1 and cleared(u)),
    ("a line at a key wait", {"type": "line", "window": 1, "value": "n"},
     error_says("tasto", "riga")),
    ("a key that is not the space bar", {"type": "char", "window": 1, "value": "x"},
     lambda u: story_text(u) == "" and awaited(u) == "char"),
    ("a special key", {"type": "char", "window": 1, "value": "return"},
     lambda u: awaited(u) == "char"),
    ("an unknown key name", {"type": "char", "window": 1, "value": "banana"},
     error_says("tasto sconosciuto", "banana")),
    ("the key wait answered", {"type": "char", "window": 1, "value": " "},
     lambda u: cleared(u) and "Libera Università Internazionale Scardavilla" in story_text(u)
     and "\n- Premi <spazio> per continuare -" in story_text(u) and awaited(u) == "char"),
    ("second page", {"type": "char", "window": 1, "value": " "},
     lambda u: "dodici firme" in story_text(u)),
    ("the first turn start", {"type": "char", "window": 1, "value": " "},
     lambda u: "Sei su un bello spiazzo con delle panchine." in story_text(u)
     and story_text(u).endswith("Cosa devo fare ? ") and awaited(u) == "line"
     and u["input"][0]["maxlen"] == 255 and status_line(u) == "Spiazzo con le panchine"),
    ("not JSON", b"{ this is not json\n", error_says("JSON")),
    ("not UTF-8", b'{"type":"line","gen":4,"window":1,"value":"\xff\xfe"}\n', error_says("JSON")),
    ("a huge line", BIG, error_says("1 MiB")),
    ("a wrong gen", {"type": "line", "window": 1, "value": "n", "gen": 99},
     error_says("gen", "99")),
    ("a line without its gen", {"type": "line", "window": 1, "value": "n", "gen": None},
     error_says("gen")),
    ("a char event when a line is awaited", {"type": "char", "window": 1, "value": " "},
     error_says("riga", "tasto")),
    ("an unknown type", {"type": "teleport"}, error_says("sconosciuto", "teleport")),
    ("not an object", b"[1, 2, 3]\n", error_says("oggetto")),
    ("no type", {"window": 1}, error_says("type")),
    ("the wrong window", {"type": "line", "window": 2, "value": "n"}, error_says("finestra 2")),
    ("a line without its text", {"type": "line", "window": 1}, error_says("value")),
    ("a second init", INIT, error_says("init")),
    ("events the game does not use", {"type": "timer"}, lambda u: awaited(u) == "line"),
    ("", {"type": "timer", "gen": None}, lambda u: awaited(u) == "line"),
    ("", {"type": "hyperlink", "window": 1, "value": 3}, lambda u: awaited(u) == "line"),
    ("", {"type": "mouse", "window": 2, "x": 1, "y": 0}, lambda u: awaited(u) == "line"),
    ("", {"type": "redraw"}, lambda u: awaited(u) == "line"),
    ("", {"type": "debuginput", "value": "x"}, lambda u: awaited(u) == "line"),
    ("", {"type": "specialresponse", "response": "fileref_prompt", "value": None},
     lambda u: awaited(u) == "line"),
    ("arrange", {"type": "arrange", "metrics": {"width": 60, "height": 20}},
     lambda u: u["windows"][1]["gridwidth"] == 60 and status_line(u) == "Spiazzo con le panchine"),
    ("a turn: the reply, still playing after every error",
     {"type": "line", "window": 1, "value": "e"},
     lambda u: story_text(u).startswith("e\n") and "Cosa devo fare ? " in story_text(u)
     and status_line(u) not in (None, "Spiazzo con le panchine")),
    ("ANNULLA", {"type": "line", "window": 1, "value": "annulla"},
     lambda u: "Torni indietro di una mossa." in story_text(u)
     and status_line(u) == "Spiazzo con le panchine"),
    ("refresh: the whole current state", {"type": "refresh", "gen": 0},
     lambda u: windows_ok_60(u) and cleared(u) and "Torni indietro di una mossa." in story_text(u)
     and status_line(u) == "Spiazzo con le panchine" and awaited(u) == "line"),
    ("a yes/no question as line input", {"type": "line", "window": 1, "value": "basta"},
     lambda u: story_text(u).endswith("Vuoi smettere di giocare ? ") and awaited(u) == "line"),
    ("an answer that is neither", {"type": "line", "window": 1, "value": "forse"},
     lambda u: story_text(u).endswith("Vuoi smettere di giocare ? ")),
    ("no: the game goes on", {"type": "line", "window": 1, "value": "no"},
     lambda u: "Cosa devo fare ? " in story_text(u) and not u.get("exit")),
    ("BASTA", {"type": "line", "window": 1, "value": "basta"}, None),
    ("yes: the score, the end with exit", {"type": "line", "window": 1, "value": "sì"},
     lambda u: "Il tuo punteggio è" in story_text(u) and "Ciao!" in story_text(u)
     and u.get("exit") is True),
]


def windows_ok_60(u):
    return {w["type"]: w["width"] for w in u.get("windows", [])} == {"buffer": 60, "grid": 60}


g = Game(game)
for name, sent, expect in STEPS:
    answer = g.send_raw(sent) or g.answer() if isinstance(sent, bytes) else g.send(sent)
    if expect is not None:
        check(name or "an unused event", answer is not None and expect(answer),
              str(answer)[:600])
    if answer is None:
        break
status, rest, err = g.close()
check("the end", status == 0 and rest == b"", f"status {status}, then {rest[:200]!r} {err!r}")

# The end of input ends the game cleanly, with a last update.
g = Game(game)
g.send(INIT)
status, rest, err = g.close()
check("end of input", status == 0 and rest.count(b'"exit":true') == 1, f"{status} {rest!r}")

# -fixmetrics: the first update at once, in the size asked for.
g = Game(game, "-fm", "-width", "100", "-height", "40")
first = g.answer()
check("-fixmetrics", first and first["windows"][0]["width"] == 100
      and first["windows"][0]["height"] == 39, str(first)[:300])
g.close()

# A whole winning afternoon, and a short one with the help's cleared screens:
# their text, page by page, is the plain edition's, every paragraph a run of the
# plain edition's rows joined by one blank. (What is typed just before the
# screen is cleared is cleared with it.)
HELP = b"   AIUTO\n BASTA\nS\n"
for name, stream in ("the victory", script_of(WIN)), ("the help", HELP):
    updates = play_script(game, stream)
    check(f"{name} ends with exit", updates[-1].get("exit") is True, str(updates[-1])[:300])
    json_pages = pages_of_updates(updates)
    plain_pages = [p for p in pages_of_plain(plain_output(game, stream))
                   if [r for r in p if r.strip()] not in ([], ["Un attimo di pazienza..."])]
    check(f"{name}: as many pages as the plain edition", len(json_pages) == len(plain_pages),
          f"{len(json_pages)} and {len(plain_pages)}")
    for number, (jpage, ppage) in enumerate(zip(json_pages, plain_pages), 1):
        rows = iter(ppage)
        for index, paragraph in enumerate(jpage):
            paragraph = paragraph.rstrip()
            joined = next(rows, None)
            while joined is not None and joined.rstrip() != paragraph \
                    and len(joined) < len(paragraph):
                nxt = next(rows, None)
                joined = None if nxt is None else joined + " " + nxt
            last = index == len(jpage) - 1
            if joined is None or not (joined.rstrip() == paragraph
                                      or (last and joined.startswith(paragraph))):
                check(f"{name}, page {number}", False, f"{paragraph!r} is no run of plain rows")
                break
        else:
            left = [r for r in rows if r.strip()]
            check(f"{name}, page {number} whole", not left, f"plain rows left over: {left[:3]}")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"{len(STEPS)} steps, and two sessions as the plain edition shows them")
