#!/usr/bin/env bash
# Runs clang-tidy (Debian's 14, with the checks in .clang-tidy) on every source file of the
# project that BUILD_DIR's compile_commands.json compiles, and on the project's headers they
# include; fails on any finding.
# Usage: lint.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
source=$(cd "$(dirname "$0")/.." && pwd)
parts="(checkletter|cli|forms|text|ui|tests|bench)"
[ -f "$build/compile_commands.json" ] ||
  { echo "no $build/compile_commands.json: configure with CMAKE_EXPORT_COMPILE_COMMANDS=ON" >&2; exit 1; }

python3 - "$build/compile_commands.json" "$source/" "$parts" <<'PY' |
import json, re, sys
database, source, parts = sys.argv[1:]
own = re.compile(re.escape(source) + parts + "/")
for file in sorted({entry["file"] for entry in json.load(open(database))}):
    if own.match(file):
        print(file)
PY
  xargs -P "$(nproc)" -n 4 clang-tidy-14 -p "$build" --quiet --warnings-as-errors='*' \
    --header-filter="^$source/$parts/" 2>&1 |
  { grep -v '^[0-9]* warnings\? generated\.$' || true; }
