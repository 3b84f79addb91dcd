#!/usr/bin/env bash
# Fails, naming each place, when a C++ file differs from what .clang-format makes of it.
# Debian's clang-format 14, which scripts/install-deps.sh installs, is the reference: other
# versions break lines differently.
set -euo pipefail
cd "$(dirname "$0")/.."
find checkletter cli forms text ui tests bench -name '*.cpp' -o -name '*.h' |
  sort | xargs clang-format-14 --dry-run --Werror
