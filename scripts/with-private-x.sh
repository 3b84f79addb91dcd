#!/usr/bin/env bash
# Runs a command on an X server of its own. Xvfb chooses a free display number itself
# (-displayfd), so runs side by side never race for one. The server stops with the command.
# With --screen WIDTHxHEIGHT, the screen has that size rather than 640x480.
# Usage: with-private-x.sh [--screen WIDTHxHEIGHT] COMMAND [ARG]...
exec /usr/bin/python3 "$(dirname "$0")/../tests/support/python/e2e.py" with-x "$@"
