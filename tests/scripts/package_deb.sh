#!/usr/bin/env bash
# The Debian package: built with cpack, unpacked into a scratch root with dpkg -x,
# its metadata checked (and lintian's verdict, where lintian is installed), and the
# game it installs played in plain mode up to its first turn.
# $1: the game in its build folder.
set -euo pipefail
source "$(dirname "$0")/skip.bash"
game=$(realpath "$1")
build=$(dirname "$game")
for tool in cpack dpkg dpkg-deb dpkg-shlibdeps readelf; do
  command -v "$tool" >/dev/null || skip_unless_ci "$tool is not installed (apt-get install dpkg-dev)"
done
scratch=$(mktemp -d)
game_pid=
cleanup() {
  [ -z "$game_pid" ] || kill "$game_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"

# The packager is named as a builder names themselves; .test is a domain for tests.
packager="Cunicolaria tests <tests@cunicolaria.test>"
(cd "$scratch" && CUNICOLARIA_PACKAGER=$packager cpack --config "$build/CPackConfig.cmake" -B "$scratch/out") \
  >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack"; }
debs=("$scratch"/out/cunicolaria_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single cunicolaria_*.deb"
deb=${debs[0]}

# The control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = cunicolaria ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version-1" ] || fail "Version: $(field Version), not $version-1"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ "$(field Priority)" = optional ] || fail "Priority: $(field Priority)"
[ "$(field Maintainer)" = "$packager" ] || fail "Maintainer: $(field Maintainer), not $packager"
[[ "$(field Depends)" == *libc6* ]] || fail "Depends has no libc6: dpkg-shlibdeps did not run"
description=$(field Description)
[ "$(printf '%s\n' "$description" | wc -l)" -gt 3 ] || fail "the description has no long text"

# The files, once unpacked as dpkg would put them.
root=$scratch/root
dpkg-deb -x "$deb" "$root"
for path in usr/games/cunicolaria usr/share/man/man6/cunicolaria.6.gz \
            usr/share/applications/cunicolaria.desktop \
            usr/share/icons/hicolor/scalable/apps/cunicolaria.svg \
            usr/share/icons/hicolor/48x48/apps/cunicolaria.png \
            usr/share/doc/cunicolaria/copyright usr/share/doc/cunicolaria/changelog.Debian.gz; do
  [ -f "$root/$path" ] || fail "the package lacks /$path"
done
zcat "$root/usr/share/doc/cunicolaria/changelog.Debian.gz" | head -1 |
  grep -qF "cunicolaria ($version-1) " || fail "the changelog's newest entry is not $version-1"
zcat "$root/usr/share/doc/cunicolaria/changelog.Debian.gz" | grep -qF -- " -- $packager  " ||
  fail "the changelog is not signed by the package's maintainer"

# The installed game: its version, then a game up to the first turn.
installed=$root/usr/games/cunicolaria
[ "$("$installed" --version | head -n 1)" = "cunicolaria $version" ] ||
  fail "installed --version says '$("$installed" --version | head -n 1)', CMake says $version"
! readelf -S "$installed" | grep -qE '\.(symtab|debug_info)' || fail "the packaged program is not stripped"

mkfifo "$scratch/keys"
(cd "$scratch" && exec "$installed" --plain <"$scratch/keys" >"$scratch/screen") &
game_pid=$!
exec 3>"$scratch/keys"
for _ in $(seq 1 150); do
  grep -q 'Cosa devo fare ?' "$scratch/screen" && break
  printf ' ' >&3
  sleep 0.1
done
exec 3>&-
wait "$game_pid" || fail "the installed game ended with status $?"
game_pid=
grep -q 'Cosa devo fare ?' "$scratch/screen" || fail "the installed game never reached its first turn"
grep -qF 'Sei su un bello spiazzo con delle panchine.' "$scratch/screen" ||
  fail "the first turn is not at the benches"

# Lintian finds no error and no warning but one: a package that is not in Debian
# closes no bug of Debian's with its first upload.
command -v lintian >/dev/null ||
  skip_unless_ci "lintian is not installed (apt-get install lintian); the rest of the package is good"
lintian "$deb" >"$scratch/lintian" 2>&1 || true
if grep -E '^[EW]: ' "$scratch/lintian" | grep -vq 'initial-upload-closes-no-bugs'; then
  cat "$scratch/lintian" >&2
  fail "lintian reports errors or warnings"
fi
grep '^[WI]: ' "$scratch/lintian" || true
echo "debian package: ok"
