#!/usr/bin/env bash
# `cmake --install` into a scratch prefix puts each kind of file where a game of
# the system keeps it: the program, its manual, its menu entry and its icons.
# $1: the game in its build folder.
set -euo pipefail
source "$(dirname "$0")/skip.bash"
game=$(realpath "$1")
build=$(dirname "$game")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" --strip >"$scratch/install.log" 2>&1 ||
  { cat "$scratch/install.log" >&2; fail "cmake --install"; }

# Every installed file is one of these; nothing is left out, nothing else added.
expected=(
  games/cunicolaria
  share/applications/cunicolaria.desktop
  share/doc/cunicolaria/changelog.Debian.gz
  share/doc/cunicolaria/copyright
  share/games/cunicolaria/cunicolaria.dat
  share/icons/hicolor/scalable/apps/cunicolaria.svg
  share/man/man6/cunicolaria.6.gz
  share/man/it/man6/cunicolaria.6.gz
  share/metainfo/org.cunicolaria.Cunicolaria.metainfo.xml
)
for n in 16 22 24 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${n}x${n}/apps/cunicolaria.png")
done
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$prefix" && find . -type f -printf '%P\n' | sort) ||
  fail "installed files differ from the expected layout (< expected, > installed)"

# The program runs from where it was installed, stripped, and says its licence.
installed=$prefix/games/cunicolaria
[ -x "$installed" ] || fail "games/cunicolaria is not executable"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ "$("$installed" --version | head -n 1)" = "cunicolaria $version" ] ||
  fail "installed --version does not say $version"
"$installed" --version | grep -qF 'Copyright (c) 2026 gli sviluppatori di Cunicolaria' ||
  fail "installed --version does not name the copyright"
"$installed" --version | grep -q 'MIT' || fail "installed --version does not name the licence"
if command -v readelf >/dev/null; then
  ! readelf -S "$installed" | grep -qE '\.(symtab|debug_info)' || fail "the installed program is not stripped"
else
  skip_unless_ci "readelf is not installed (apt-get install binutils), so the strip is not checked"
fi

# The manuals, English and Italian: compressed without a name or a date, section 6.
man_pages=("$prefix/share/man/man6/cunicolaria.6.gz" "$prefix/share/man/it/man6/cunicolaria.6.gz")
for man_gz in "${man_pages[@]}"; do
  gzip -t "$man_gz" || fail "$man_gz is not a valid gzip file"
  zcat "$man_gz" | grep -q '^\.TH CUNICOLARIA 6 ' || fail "$man_gz is not in section 6"
  python3 - "$man_gz" <<'PY' || fail "$man_gz keeps a name or a date in its gzip header (gzip -n)"
import sys
header = open(sys.argv[1], "rb").read(10)
flags, mtime = header[3], int.from_bytes(header[4:8], "little")
sys.exit(1 if flags & 0x08 or mtime else 0)
PY
done

# The menu entry: a terminal game in the games menu, naming the installed icon.
desktop=$prefix/share/applications/cunicolaria.desktop
for line in 'Type=Application' 'Exec=cunicolaria' 'Icon=cunicolaria' 'Terminal=true' \
            'Categories=Game;AdventureGame;'; do
  grep -qxF "$line" "$desktop" || fail "the desktop entry lacks $line"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate"
fi

# Each PNG icon has the size of the folder it is in.
python3 - "$prefix/share/icons/hicolor" <<'PY' || fail "an icon's size does not match its folder"
import pathlib, struct, sys
bad = []
for png in pathlib.Path(sys.argv[1]).glob("*x*/apps/cunicolaria.png"):
    data = png.read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        bad.append(f"{png}: not a PNG")
        continue
    width, height = struct.unpack(">II", data[16:24])
    if f"{width}x{height}" != png.parent.parent.name:
        bad.append(f"{png}: {width}x{height}")
print("\n".join(bad), file=sys.stderr)
sys.exit(1 if bad else 0)
PY
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/cunicolaria.svg" || fail "the SVG icon"

# Each manual renders without a warning, and man finds each in the installed tree.
command -v man >/dev/null ||
  skip_unless_ci "man is not installed (apt-get install man-db); the rest of the layout is good"
for man_gz in "${man_pages[@]}"; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$man_gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man warns about $man_gz: $warnings"
done
MANPATH=$prefix/share/man man -w cunicolaria | grep -qx "${man_pages[0]}" ||
  fail "man does not find the English page"
MANPATH=$prefix/share/man man -L it -w cunicolaria | grep -qx "${man_pages[1]}" ||
  fail "man -L it does not find the Italian page"

echo "install layout: ok"
