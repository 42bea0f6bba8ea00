#!/usr/bin/env bash
# What the game says about its own command line, before any game starts: --help,
# --version, and the two command lines it cannot follow.
# $1: the game.
set -euo pipefail
game=$(realpath "$1")
fail() { echo "FAIL: $*" >&2; exit 1; }

help=$("$game" --help)
grep -qxF '  --log FILE  registra in FILE tutto ciò che digiti (allegalo quando segnali' <<<"$help" ||
  fail "--help does not say what --log records: $help"
! grep -q '`' <<<"$help" || fail "--help shows Markdown backticks: $help"

version=$("$game" --version)
grep -qxF 'Copyright (c) 2026 gli sviluppatori di Cunicolaria' <<<"$version" ||
  fail "--version does not give the copyright in Italian: $version"

# Each refused command line: the message carries the program's name as every
# message on standard error does, the usage follows, the status is 2, no game.
refused() {
  local message=$1
  shift
  local status=0 out err
  err=$("$game" "$@" 2>&1 >/dev/null </dev/null) || status=$?
  out=$("$game" "$@" 2>/dev/null </dev/null) || true
  [ "$status" = 2 ] || fail "$* gave status $status, not 2"
  [ -z "$out" ] || fail "$* started a game"
  [ "$(head -n 1 <<<"$err")" = "cunicolaria: $message" ] || fail "$* said: $err"
  [ "$(sed -n 2p <<<"$err")" = 'Uso: cunicolaria [--nuova] [--plain] [--log FILE] [--remglk [OPZIONI JSON]]' ] ||
    fail "$* gave no usage: $err"
}
refused 'opzione sconosciuta: --bogus' --bogus
refused 'manca il nome del file dopo --log' --plain --log
refused 'manca il nome del file dopo --log' --log=
refused 'le opzioni degli strumenti JSON valgono solo con --remglk' -singleturn
refused 'dopo -width serve un numero intero da 1 a 99999' --remglk -fm -width 0
refused 'un solo file del mondo, non anche b.dat' a.dat b.dat
refused '--remglk non va con --plain né con --log' --remglk --plain
