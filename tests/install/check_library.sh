#!/usr/bin/env bash
# Installs the library's part alone (what libcheckletter-dev holds) into a temporary prefix
# and builds a small project outside the tree against it, once through its CMake package
# and once through pkg-config; checks that the archive is plain position-independent code,
# which g++ and clang++ both link into a shared library; and builds the same project with
# the whole source tree taken in by add_subdirectory, then with the library's folder alone,
# each with g++ and clang++ and their warnings as errors, leaving the project's own settings
# (its install folders among them) as they were.
# Usage: check_library.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
consumer=$source/tests/install/consumer
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ok() { echo "ok - $*"; }
fail() { echo "FAIL: $*" >&2; exit 1; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
expected="Z
'12a' is not a valid integer value
12a
$version"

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

archive=$(find "$work/prefix" -name libcheckletter.a)
[ -n "$archive" ] || fail "no libcheckletter.a installed"
if objdump -h "$archive" | grep -q '\.gnu\.lto_'; then
  fail "libcheckletter.a holds LTO bytecode, which ties its users to one compiler version"
fi
ok "libcheckletter.a holds no LTO sections"

# A shared library of the user's own that calls into the archive: its objects must be
# position-independent.
for compiler in g++ clang++; do
  env -u CXXFLAGS -u LDFLAGS $compiler -std=c++17 -shared -fPIC -Wl,--no-undefined \
    "$consumer/Letter.cpp" $flags -o "$work/libshared-$compiler.so" ||
    fail "$compiler cannot link libcheckletter.a into a shared library"
  ok "$compiler links libcheckletter.a into a shared library"
done

# What another project's build and install hold of ours: the library's files alone, beside
# the project's own library in the project's own lib/.
library_only() {
  local tree=$1 prefix=$2
  for program in letra-dni letra-dni-cli; do
    [ -z "$(find "$tree" -name "$program" -type f)" ] || fail "$program is built inside another project"
  done
  for own in tests bench; do
    [ ! -e "$tree/letra-dni/$own" ] || fail "letra-dni's $own are configured inside another project"
  done
  cmake --install "$tree" --prefix "$prefix" >/dev/null
  [ -f "$prefix/lib/libletter.a" ] ||
    fail "the project's own library is not in its lib/: $(cd "$prefix" && find . -name libletter.a)"
  others=$(cd "$prefix" && find . -type f | grep -Ev '^\./(include/checkletter/[A-Za-z]+\.h|lib/libletter\.a|lib/([^/]+/)?(libcheckletter\.a|cmake/checkletter/[A-Za-z-]+\.cmake|pkgconfig/checkletter\.pc))$' || true)
  [ -z "$others" ] || fail "another project's install holds more than the library: $others"
}

# The sources as part of another project's own build and install, with each compiler and
# its warnings as errors: the whole tree (Qt may be missing there: nothing looks for it),
# then the library's folder alone. The consumer fails to configure if they change its
# settings.
strict="-Werror -Wall -Wextra -Wconversion"
for compiler in g++ clang++; do
  for taken in "whole tree:-DLETRA_DNI_SOURCE=$source" "folder:-DCHECKLETTER_SOURCE=$source/checkletter"; do
    what=${taken%%:*}
    tree="$work/${what// /-}-$compiler"
    env -u CXXFLAGS -u LDFLAGS cmake -S "$consumer" -B "$tree" -G Ninja -DCMAKE_CXX_COMPILER=$compiler \
      "-DCMAKE_CXX_FLAGS=$strict" "${taken#*:}" -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON \
      --no-warn-unused-cli >"$tree.log" 2>&1 ||
      fail "the $what taken in with add_subdirectory does not configure ($compiler): $(cat "$tree.log")"
    cmake --build "$tree" >"$tree.log" 2>&1 ||
      fail "the $what taken in with add_subdirectory does not build with $compiler $strict: $(cat "$tree.log")"
    output=$("$tree/consumer") || fail "the add_subdirectory ($what, $compiler) consumer failed"
    [ "$output" = "$expected" ] || fail "the add_subdirectory ($what, $compiler) consumer printed: $output"
    library_only "$tree" "$tree-prefix"
    ok "add_subdirectory of the $what builds with $compiler $strict, leaves the project's settings, and installs checkletter::checkletter alone"
  done
done
