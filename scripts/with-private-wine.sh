#!/usr/bin/env bash
# Runs a command with a Wine prefix of its own, made in a temporary folder and removed
# afterwards, so that runs side by side never share a Wine server or its state.
# Usage: with-private-wine.sh COMMAND [ARG]...   (for example: with-private-wine.sh wine x.exe)
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: with-private-wine.sh COMMAND [ARG]..." >&2; exit 2; }

WINEPREFIX=$(mktemp -d)
export WINEPREFIX WINEDEBUG=-all
# No Mono or Gecko: nothing here needs .NET or HTML, and their installers would ask.
export WINEDLLOVERRIDES="mscoree=;mshtml="
trap 'wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
# A 64-bit-only Wine has no 32-bit rundll32; wineboot says so and carries on.
if ! wineboot -i >/dev/null 2>&1; then
  echo "with-private-wine.sh: wineboot failed in $WINEPREFIX" >&2
  exit 1
fi
"$@"
