#!/usr/bin/env bash
# Installs the library's part alone (what libcheckletter-dev holds) into a temporary prefix
# and builds a small project outside the tree against it, once through its CMake package
# and once through pkg-config.
# Usage: check_library.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(realpath "$1")
consumer=$(realpath "$2")/tests/install/consumer
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ok() { echo "ok - $*"; }
fail() { echo "FAIL: $*" >&2; exit 1; }
expected="Z
'12a' is not a valid integer value"

cmake --install "$build" --prefix "$work/prefix" --component development >/dev/null

# clang++ reads no GCC LTO bytecode, so the archive must hold real code; and it defaults to
# an older C++, so the package must ask for the standard its headers need.
env -u CXXFLAGS -u LDFLAGS cmake -S "$consumer" -B "$work/cmake-build" -G Ninja \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/cmake-build" >/dev/null
output=$("$work/cmake-build/consumer") || fail "the CMake consumer failed"
[ "$output" = "$expected" ] || fail "the CMake consumer printed: $output"
ok "find_package(checkletter CONFIG REQUIRED) and checkletter::checkletter build a working program (clang++)"

pc=$(find "$work/prefix" -name checkletter.pc)
[ -n "$pc" ] || fail "no checkletter.pc installed"
flags=$(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --cflags --libs checkletter)
g++ -std=c++17 "$consumer/main.cpp" $flags -o "$work/pkg-config-consumer"
output=$("$work/pkg-config-consumer") || fail "the pkg-config consumer failed"
[ "$output" = "$expected" ] || fail "the pkg-config consumer printed: $output"
ok "pkg-config --cflags --libs checkletter builds a working program (g++ -std=c++17)"
