#!/usr/bin/env bash
# Runs a command with a Wine prefix of its own, made in a temporary folder and removed
# afterwards, so that runs side by side never share a Wine server or its state.
# With --desktop WIDTHxHEIGHT, every window of the prefix lives in one virtual desktop that
# Wine draws itself, frames included, as Windows would (this needs DISPLAY).
# Usage: with-private-wine.sh [--desktop WIDTHxHEIGHT] COMMAND [ARG]...
#   for example: with-private-wine.sh wine program.exe
set -euo pipefail
desktop=
if [ "${1:-}" = --desktop ]; then
  desktop=${2:?}
  shift 2
fi
[ $# -gt 0 ] || { echo "usage: with-private-wine.sh [--desktop WxH] COMMAND [ARG]..." >&2; exit 2; }

WINEPREFIX=$(mktemp -d)
export WINEPREFIX WINEDEBUG=-all
# No Mono or Gecko: nothing here needs .NET or HTML, and their installers would ask.
export WINEDLLOVERRIDES="mscoree=;mshtml="
trap 'wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
if [ -n "$desktop" ]; then
  # Read when Wine's desktop process starts, so it must be there before the first start.
  cat >"$WINEPREFIX/user.reg" <<REG
WINE REGISTRY Version 2
;; All keys relative to \\\\User

#arch=win64

[Software\\\\Wine\\\\Explorer]
"Desktop"="Default"

[Software\\\\Wine\\\\Explorer\\\\Desktops]
"Default"="$desktop"
REG
fi
# A 64-bit-only Wine has no 32-bit rundll32; wineboot says so and carries on.
if ! wineboot -i >/dev/null 2>&1; then
  echo "with-private-wine.sh: wineboot failed in $WINEPREFIX" >&2
  exit 1
fi
"$@"
