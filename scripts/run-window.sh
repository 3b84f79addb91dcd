#!/usr/bin/env bash
# Opens the window. Without a display, opens it on a private virtual X server
# (with-private-x.sh), saves a screenshot under build/ and prints its path; says so and
# exits 1 when the window never appears.
set -euo pipefail
program=${1:?usage: run-window.sh PATH_TO_LETRA_DNI [SCREENSHOT]}
screenshot=${2:-build/letra-dni-window.png}

if [ -z "${RUN_WINDOW_ON_PRIVATE_X:-}" ]; then
  if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$program"
  fi
  echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): opening the window on a virtual X server."
  RUN_WINDOW_ON_PRIVATE_X=1 exec "$(dirname "$0")/with-private-x.sh" "$0" "$program" "$screenshot"
fi

"$program" 2>/dev/null &
app=$!
trap 'kill $app 2>/dev/null || true' EXIT
if ! window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app" --name '^Form1$' | head -n 1) \
    || [ -z "$window" ]; then
  echo "run-window.sh: the window did not appear within 20 seconds" >&2
  exit 1
fi
sleep 0.5  # let the first frame be painted
import -window "$window" "$screenshot"
echo "Screenshot of the window: $(realpath "$screenshot")"
