"""Single-turn play, as the IF community's bots play: a new process for every
event, the game in progress kept in the autosave between them. A whole winning
afternoon played so equals, update for update, the same afternoon in one
process; ANNULLA and the map work across runs; a missing, damaged or hostile
autosave starts a new afternoon with one line that says so, and is set aside."""

import json
import os
import subprocess
import sys
import tempfile

from remglk import INIT, WIN, Game, awaited, events_for, play_script, script_of, story_text

game = sys.argv[1]
failures = []
FIRST = ["-singleturn", "--autosave"]
LATER = ["-singleturn", "-autometrics", "--autosave", "--autorestore"]
AUTOSAVE = "cunicolaria-autosave.json"


def check(name, condition, detail=""):
    if not condition:
        failures.append(f"{name}: {detail}")


def run(folder, args, event):
    """One run: one event in, the messages it answers with out."""
    data = (json.dumps(event) + "\n").encode() if isinstance(event, dict) else event
    done = subprocess.run([game, "--remglk", *args, "--autodir", folder], input=data,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60, check=False)
    messages = [json.loads(line) for line in done.stdout.split(b"\n\n") if line.strip()]
    return done.returncode, messages


def play_one_event_a_run(folder, stream):
    status, messages = run(folder, FIRST, INIT)
    updates = list(messages)
    while updates and not updates[-1].get("exit"):
        event, stream = events_for(stream, awaited(updates[-1]))
        if event is None:
            break
        event["gen"] = updates[-1]["gen"]
        status, messages = run(folder, LATER, event)
        if status != 0 or len(messages) != 1:
            check("one update a run", False, f"status {status}: {messages}")
            break
        updates += messages
    return updates


with tempfile.TemporaryDirectory() as folder:
    os.chmod(folder, 0o700)
    stream = script_of(WIN)
    one_process = play_script(game, stream)
    one_a_run = play_one_event_a_run(folder, stream)
    check("as many updates", len(one_a_run) == len(one_process),
          f"{len(one_a_run)} and {len(one_process)}")
    for number, (a, b) in enumerate(zip(one_a_run, one_process), 1):
        if a != b:
            check(f"update {number}", False, f"\n  one a run:   {str(a)[:400]}\n  one process: {str(b)[:400]}")
            break
    check("the victory forgets the autosave", not os.path.exists(os.path.join(folder, AUTOSAVE)),
          str(os.listdir(folder)))

# ANNULLA, MAPPA, a yes/no question, LINGUA and an error across runs.
with tempfile.TemporaryDirectory() as folder:
    os.chmod(folder, 0o700)
    _, [u] = run(folder, FIRST, INIT)
    for value in " ", " ", " ":
        _, [u] = run(folder, LATER, {"type": "char", "gen": u["gen"], "window": 1, "value": value})
    steps = [("e", "Cosa devo fare ? "), ("annulla", "Torni indietro di una mossa."),
             ("annulla", "Non c'è nulla da annullare"), ("mappa", "Spiazzo con le panchine"),
             ("basta", "Vuoi smettere di giocare ? "), ("n", "Cosa devo fare ? "),
             # The language chosen goes on too, after the next turn start as well.
             ("lingua en", "English"), ("e", "What shall I do?"), ("w", "What shall I do?")]
    for value, shown in steps:
        status, messages = run(folder, LATER, {"type": "line", "gen": u["gen"], "window": 1,
                                                "value": value})
        check(f"{value} across runs", len(messages) == 1 and shown in story_text(messages[0]),
              str(messages)[:400])
        if value == "annulla" and shown.startswith("Torni"):
            # An error leaves the autosave as it was: the next run goes on from it.
            status, errors = run(folder, LATER, b"not json\n")
            check("an error across runs", errors and errors[0]["type"] == "error", str(errors))
        u = messages[0]
        # The same event sent twice: the second is for a gen gone by.
    status, messages = run(folder, LATER, {"type": "line", "gen": u["gen"] - 1, "window": 1,
                                            "value": "n"})
    check("an old gen", messages and messages[0]["type"] == "error", str(messages))

# A missing, damaged or hostile autosave: a new afternoon, one line saying so,
# the file set aside (never deleted, never followed).
target_text = "nothing of the game's\n"
CASES = [
    ("missing", None, "Non trovo una partita conservata"),
    ("not JSON", "{{{", "Metto da parte la partita conservata"),
    ("another game", json.dumps({"format": "something else"}), "Metto da parte"),
    ("a hostile history", None, "Metto da parte"),
    ("a link", "link", "Metto da parte"),
    ("a FIFO", "fifo", "Metto da parte"),
]
for name, content, line in CASES:
    with tempfile.TemporaryDirectory() as folder:
        os.chmod(folder, 0o700)
        path = os.path.join(folder, AUTOSAVE)
        target = os.path.join(folder, "target")
        with open(target, "w") as f:
            f.write(target_text)
        if name == "a hostile history":
            _, [u] = run(folder, FIRST, INIT)
            with open(path) as f:
                saved = json.load(f)
            saved["game"]["history"] = "2 43 1 0\n" + "999 " * 70 + "\n"
            saved["console"]["since"] = [{"type": "char", "value": " "}] * 3
            with open(path, "w") as f:
                json.dump(saved, f)
        elif content == "link":
            os.symlink(target, path)
        elif content == "fifo":
            os.mkfifo(path)
        elif content is not None:
            with open(path, "w") as f:
                f.write(content)
        status, messages = run(folder, LATER, {"type": "char", "gen": 5, "window": 1, "value": " "})
        ok = (status == 0 and len(messages) == 1 and messages[0]["type"] == "update"
              and messages[0]["gen"] > 5 and "windows" in messages[0]
              and story_text(messages[0]).startswith(line)
              and "CUNICOLARIA vers. 2.0" in story_text(messages[0]))
        check(f"autosave {name}", ok, str(messages)[:500])
        with open(target) as f:
            check(f"autosave {name}: nothing followed", f.read() == target_text)
        aside = [n for n in os.listdir(folder) if n.startswith("cunicolaria-autosave.danneggiata")]
        check(f"autosave {name}: set aside", (content is None and name == "missing") or aside,
              str(os.listdir(folder)))
        # The new afternoon goes on from here.
        status, messages = run(folder, LATER, {"type": "char", "gen": messages[0]["gen"],
                                                "window": 1, "value": " "})
        check(f"autosave {name}: plays on", messages and "Libera Università" in
              story_text(messages[0]), str(messages)[:300])

# A folder that others may write in keeps nothing, and says so.
with tempfile.TemporaryDirectory() as folder:
    os.chmod(folder, 0o777)
    status, messages = run(folder, FIRST, INIT)
    check("an open folder", messages and "non sarà conservata" in story_text(messages[0])
          and not os.path.exists(os.path.join(folder, AUTOSAVE)), str(messages)[:300])

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("single-turn play checked")
