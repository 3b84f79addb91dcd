#!/usr/bin/env bash
# Runs a command with a Wine prefix of its own, made in a temporary folder and removed
# afterwards, so that runs side by side never share a Wine server or its state.
# With --desktop WIDTHxHEIGHT, every window of the prefix lives in one virtual desktop that
# Wine draws itself, frames included, as Windows would (this needs DISPLAY). With --dpi N,
# the screen has N dots per inch rather than 96.
# Usage: with-private-wine.sh [--desktop WIDTHxHEIGHT] [--dpi N] COMMAND [ARG]...
#   for example: with-private-wine.sh wine program.exe
exec /usr/bin/python3 "$(dirname "$0")/../tests/support/python/e2e.py" with-wine "$@"
