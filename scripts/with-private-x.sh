#!/usr/bin/env bash
# Runs a command on an X server of its own. Xvfb chooses a free display number itself
# (-displayfd), so runs side by side never race for one. The server stops with the command.
# With --screen WIDTHxHEIGHT, the screen has that size rather than 640x480.
# Usage: with-private-x.sh [--screen WIDTHxHEIGHT] COMMAND [ARG]...
set -euo pipefail
screen=640x480
if [ "${1:-}" = --screen ]; then
  screen=${2:?}
  shift 2
fi
[ $# -gt 0 ] || { echo "usage: with-private-x.sh [--screen WxH] COMMAND [ARG]..." >&2; exit 2; }

dir=$(mktemp -d)
xvfb=
# The server is reaped, so that none lingers as a zombie beside the next run.
trap '[ -z "$xvfb" ] || { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; }; rm -rf "$dir"' EXIT
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
xvfb=$!
if ! read -r -t 30 number <"$dir/display"; then
  echo "with-private-x.sh: the X server did not start" >&2
  exit 1
fi
DISPLAY=":$number" "$@"
