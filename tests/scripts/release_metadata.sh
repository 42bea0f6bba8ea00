#!/usr/bin/env bash
# The release's records, read by their formats' tools: the iFiction record (the
# Treaty of Babel: well-formed XML in its namespace, with the fields IFDB and the
# IF Archive read, and one IFID for ever), the AppStream metadata (appstreamcli),
# and the cover art the build draws, square at 960 and 120 pixels.
# $1: the game (its build folder holds the cover art).
set -euo pipefail
source "$(dirname "$0")/skip.bash"
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(dirname "$(realpath "$1")")
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v xmllint >/dev/null || skip_unless_ci "no xmllint (apt-get install libxml2-utils)"
command -v appstreamcli >/dev/null || skip_unless_ci "no appstreamcli (apt-get install appstream)"

record=$root/packaging/cunicolaria.iFiction
metainfo=$root/packaging/org.cunicolaria.Cunicolaria.metainfo.xml
xmllint --noout "$record" "$metainfo" || fail "not well-formed XML"
appstreamcli validate --no-net "$metainfo" >/dev/null || fail "$(appstreamcli validate --no-net "$metainfo")"

python3 - "$record" "$root" <<'PY' || fail "the iFiction record"
import re, sys, xml.etree.ElementTree as ET
record, root = sys.argv[1], sys.argv[2]
ns = {"b": "http://babel.ifarchive.org/protocol/iFiction/"}
tree = ET.parse(record).getroot()
assert tree.tag == "{%s}ifindex" % ns["b"] and tree.get("version") == "1.0", tree.tag
stories = tree.findall("b:story", ns)
assert len(stories) == 1
story = stories[0]
text = lambda path: (story.findtext(path, namespaces=ns) or "").strip()
ifids = story.findall("b:identification/b:ifid", ns)
assert len(ifids) == 1
ifid = ifids[0].text
# A new work's IFID: a UUID, upper-case hexadecimal with hyphens.
assert re.fullmatch(r"[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}", ifid), ifid
assert text("b:identification/b:format") in ("html", "executable")
for field in "title", "author", "headline", "genre", "description":
    assert text("b:bibliographic/b:" + field), field
assert text("b:bibliographic/b:language") == "it"
assert re.fullmatch(r"\d{4}", text("b:bibliographic/b:firstpublished"))
assert text("b:cover/b:format") == "png"
assert text("b:cover/b:width") == text("b:cover/b:height") == "960"
# The IFID in one place: the page takes it from the record at build time.
page = open(root + "/web/index.html", encoding="utf-8").read()
assert '<meta property="ifiction:ifid" content="@IFID@">' in page
for name in ("web/index.html", "web/sw.js.in", "CMakeLists.txt", "README.md"):
    assert ifid not in open(root + "/" + name, encoding="utf-8").read(), f"the IFID written in {name}"
PY

command -v rsvg-convert >/dev/null || skip_unless_ci "no rsvg-convert (apt-get install librsvg2-bin)"
size() { python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); assert d[:8]==b"\x89PNG\r\n\x1a\n"; print("%dx%d" % struct.unpack(">II", d[16:24]))' "$1"; }
[ "$(size "$build/packaging/cover.png")" = 960x960 ] || fail "cover.png is not 960 x 960"
[ "$(size "$build/packaging/cover-small.png")" = 120x120 ] || fail "cover-small.png is not 120 x 120"
echo "the iFiction record, the AppStream metadata and the cover art checked"
