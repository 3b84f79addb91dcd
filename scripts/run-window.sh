#!/usr/bin/env bash
# Opens the window. Without a display, opens it on a virtual X server, saves a screenshot
# under build/ and prints its path.
set -euo pipefail
program=${1:?usage: run-window.sh PATH_TO_LETRA_DNI [SCREENSHOT]}
screenshot=${2:-build/letra-dni-window.png}

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$program"
fi

echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): opening the window on a virtual X server."
number=99
while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
export DISPLAY=":$number"
Xvfb "$DISPLAY" -screen 0 640x480x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
app=
trap 'kill $app $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

"$program" 2>/dev/null &
app=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1)
sleep 0.5  # let the first frame be painted
import -window "$window" "$screenshot"
echo "Screenshot of the window: $(realpath "$screenshot")"
