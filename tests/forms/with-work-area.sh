#!/bin/sh
# Runs a command on the X server at DISPLAY as if panels left it only part of the screen
# free: the work area that a desktop's panels announce (_NET_WORKAREA). A client stays
# connected meanwhile, since the server forgets the root window's properties, and resets,
# when its last client leaves.
# Usage: with-work-area.sh X,Y,WIDTH,HEIGHT COMMAND [ARG]...
set -eu
area=$1
shift
xprop -root -spy >/dev/null 2>&1 &
holder=$!
trap 'kill "$holder" 2>/dev/null || true' EXIT
until xprop -root _NET_WORKAREA 2>/dev/null | grep -q "= $(echo "$area" | sed 's/,/, /g')\$"; do
  xprop -root -f _NET_WORKAREA 32cccc -set _NET_WORKAREA "$area"
  sleep 0.1
done
"$@"
