"""Driving the game in its IF tools' JSON mode (--remglk), as RemGlk's tools do:
events on standard input, one JSON object a line; updates on standard output,
each followed by an empty line."""

import json
import os
import re
import subprocess
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WIN = os.path.join(ROOT, "tests", "transcripts", "story", "win.in")
INIT = {"type": "init", "gen": 0, "metrics": {"width": 80, "height": 24}, "support": ["timer"]}


class Game:
    """One process of the game in --remglk mode, event by event."""

    def __init__(self, game, *args, cwd=None):
        self.proc = subprocess.Popen(
            [game, "--remglk", *args], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            stderr=subprocess.PIPE, cwd=cwd)
        self.gen = 0
        self.last = None

    def send_raw(self, data):
        self.proc.stdin.write(data)
        self.proc.stdin.flush()

    def send(self, event):
        """Sends `event` (the current gen filled in unless it has one) and returns the answer."""
        event = dict(event)
        event.setdefault("gen", self.gen)
        if event["gen"] is None:  # an event sent without its gen
            del event["gen"]
        self.send_raw(json.dumps(event).encode() + b"\n")
        return self.answer()

    def answer(self):
        line = self.proc.stdout.readline()
        if not line:
            return None
        blank = self.proc.stdout.readline()
        assert blank == b"\n", f"no empty line after a message: {blank!r}"
        message = json.loads(line)
        if message.get("type") == "update":
            assert message["gen"] > self.gen, f"gen did not grow: {message['gen']} after {self.gen}"
            self.gen = message["gen"]
            self.last = message
        return message

    def line(self, text):
        return self.send({"type": "line", "window": 1, "value": text})

    def key(self, value=" "):
        return self.send({"type": "char", "window": 1, "value": value})

    def close(self):
        self.proc.stdin.close()
        rest = self.proc.stdout.read()
        status = self.proc.wait(timeout=30)
        err = self.proc.stderr.read()
        self.proc.stdout.close()
        self.proc.stderr.close()
        return status, rest, err


def story_lines(update):
    """The buffer window's lines in an update, appended runs joined to the line before."""
    lines = []
    for content in update.get("content", []):
        if content.get("id") != 1:
            continue
        for element in content.get("text", []):
            text = "".join(run["text"] if isinstance(run, dict) else run[1]
                           for run in element.get("content", []))
            if element.get("append") and lines:
                lines[-1] += text
            else:
                lines.append(text)
    return lines


def story_text(update):
    return "\n".join(story_lines(update))


def cleared(update):
    return any(c.get("id") == 1 and c.get("clear") for c in update.get("content", []))


def status_line(update):
    """The grid window's line in an update, or None when the update leaves it alone."""
    for content in update.get("content", []):
        if content.get("id") == 2:
            return "".join(run["text"] for run in content["lines"][0]["content"])
    return None


def awaited(update):
    requests = update.get("input", [])
    return requests[0]["type"] if requests else None


def script_of(path):
    """A transcript's keystrokes, without its description lines."""
    with open(path, "rb") as f:
        data = f.read()
    lines = data.split(b"\n")
    while lines and lines[0].startswith(b"## "):
        lines.pop(0)
    return b"\n".join(lines)


def events_for(stream, next_input):
    """Takes from `stream` (bytes) what the game awaits: a key or a line, as plain mode reads them."""
    if next_input == "char":
        if not stream:
            return None, stream
        n = 1
        while n < len(stream) and (stream[n] & 0xC0) == 0x80:
            n += 1
        return {"type": "char", "window": 1, "value": stream[:n].decode()}, stream[n:]
    end = stream.find(b"\n")
    if end < 0:
        if not stream:
            return None, stream
        end = len(stream)
    line = stream[:end].rstrip(b"\r").decode()
    return {"type": "line", "window": 1, "value": line}, stream[end + 1:]


def play_script(game, stream, *args, cwd=None):
    """Plays the keystrokes in one process; returns the updates, the last one with exit."""
    g = Game(game, *args, cwd=cwd)
    updates = [g.send(INIT) if "-fm" not in args else g.answer()]
    while not updates[-1].get("exit"):
        event, stream = events_for(stream, awaited(updates[-1]))
        if event is None:
            break
        updates.append(g.send(event))
    g.close()
    return updates


def plain_output(game, stream, *args):
    return subprocess.run([game, "--plain", *args], input=stream, stdout=subprocess.PIPE,
                          check=False).stdout.decode()


def pages_of_updates(updates):
    """The session's text as pages (one a clear), each a list of lines."""
    pages = [[]]
    for update in updates:
        if cleared(update):
            pages.append([])
        lines = []
        for content in update.get("content", []):
            if content.get("id") != 1:
                continue
            for element in content.get("text", []):
                text = "".join(run["text"] for run in element.get("content", []))
                if element.get("append") and pages[-1]:
                    pages[-1][-1] += text
                else:
                    pages[-1].append(text)
        del lines
    return [p for p in pages if p]


def pages_of_plain(text):
    pages = []
    for page in text.split("\f"):
        rows = page.split("\n")
        if rows and rows[-1] == "":
            rows.pop()
        pages.append(rows)
    return pages
