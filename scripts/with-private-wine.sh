#!/usr/bin/env bash
# Runs a command with a Wine prefix of its own, made in a temporary folder and removed
# afterwards, so that runs side by side never share a Wine server or its state.
# With --desktop WIDTHxHEIGHT, every window of the prefix lives in one virtual desktop that
# Wine draws itself, frames included, as Windows would (this needs DISPLAY). With --dpi N,
# the screen has N dots per inch rather than 96.
# Usage: with-private-wine.sh [--desktop WIDTHxHEIGHT] [--dpi N] COMMAND [ARG]...
#   for example: with-private-wine.sh wine program.exe
set -euo pipefail
desktop=
dpi=96
while [ $# -gt 0 ]; do
  case $1 in
    --desktop) desktop=${2:?}; shift 2 ;;
    --dpi) dpi=${2:?}; shift 2 ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "usage: with-private-wine.sh [--desktop WxH] [--dpi N] COMMAND [ARG]..." >&2; exit 2; }

WINEPREFIX=$(mktemp -d)
export WINEPREFIX WINEDEBUG=-all
# No Mono or Gecko: nothing here needs .NET or HTML, and their installers would ask. No
# winemenubuilder: a shortcut made in the prefix must not become a menu entry of the host.
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
trap 'wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
# Read when Wine's first process starts, so they must be there before it.
{
  printf 'WINE REGISTRY Version 2\n;; All keys relative to \\\\User\n\n#arch=win64\n\n'
  printf '[Control Panel\\\\Desktop]\n"LogPixels"=dword:%08x\n\n' "$dpi"
  if [ -n "$desktop" ]; then
    printf '[Software\\\\Wine\\\\Explorer]\n"Desktop"="Default"\n\n'
    printf '[Software\\\\Wine\\\\Explorer\\\\Desktops]\n"Default"="%s"\n\n' "$desktop"
  fi
} >"$WINEPREFIX/user.reg"
# A 64-bit-only Wine has no 32-bit rundll32; wineboot says so and carries on.
if ! wineboot -i >/dev/null 2>&1; then
  echo "with-private-wine.sh: wineboot failed in $WINEPREFIX" >&2
  exit 1
fi
"$@"
