#!/usr/bin/env bash
# Installs into a temporary tree and checks it as a distribution would: the files, the
# desktop entry, the AppStream data, the manual pages, the Debian packages (the program's
# and the library's), and the installed window's title.
# Usage: check_install.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ok() { echo "ok - $*"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$work/root" cmake --install "$build" --prefix /usr >/dev/null
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
# Every public header of the library, whatever their number.
headers=$(cd "$source/checkletter/include" && find checkletter -name '*.h' | sed 's|^|./usr/include/|')
expected=$(LC_ALL=C sort <<EOF_LIST
./usr/bin/letra-dni
./usr/bin/letra-dni-cli
./usr/share/applications/org.letradni.LetraDni.desktop
./usr/share/doc/letra-dni/changelog.gz
./usr/share/doc/letra-dni/copyright
./usr/share/icons/hicolor/32x32/apps/org.letradni.LetraDni.png
./usr/share/icons/hicolor/scalable/apps/org.letradni.LetraDni.svg
./usr/share/man/man1/letra-dni-cli.1.gz
./usr/share/man/man1/letra-dni.1.gz
./usr/share/metainfo/org.letradni.LetraDni.metainfo.xml
$headers
./usr/$libdir/libcheckletter.a
./usr/$libdir/cmake/checkletter/checkletterConfig.cmake
./usr/$libdir/cmake/checkletter/checkletterConfigVersion.cmake
./usr/$libdir/cmake/checkletter/checkletterTargets.cmake
./usr/$libdir/cmake/checkletter/checkletterTargets-release.cmake
./usr/$libdir/pkgconfig/checkletter.pc
./usr/share/doc/libcheckletter-dev/changelog.gz
./usr/share/doc/libcheckletter-dev/copyright
EOF_LIST
)
installed=$(cd "$work/root" && find . -type f | LC_ALL=C sort)
[ "$installed" = "$expected" ] || fail "installed files differ:
$(diff <(echo "$expected") <(echo "$installed"))"
ok "the installed tree holds exactly the expected files"

identify -format '%wx%h %[colors]' "$work/root/usr/share/icons/hicolor/32x32/apps/org.letradni.LetraDni.png" |
  grep -Eq '^32x32 ([1-9]|1[0-6])$' || fail "the icon is not 32x32 with at most 16 colours"
ok "the icon is 32x32 with at most 16 colours"

desktop-file-validate "$work/root/usr/share/applications/org.letradni.LetraDni.desktop"
ok "desktop-file-validate passes"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/org.letradni.LetraDni.metainfo.xml" >/dev/null
ok "appstreamcli validate passes"

for page in letra-dni letra-dni-cli; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$work/root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man $page: $warnings"
  ok "man $page renders without warnings"
done

# The version is written in checkletter/include/checkletter/Version.h; the files that name
# the release must name that one.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
for page in letra-dni letra-dni-cli; do
  title=$(zcat "$work/root/usr/share/man/man1/$page.1.gz" | grep -m1 '^\.TH ')
  [[ $title == *"\"letra-dni $version\""* ]] || fail "man $page names another version than $version: $title"
done
entry=$(zcat "$work/root/usr/share/doc/letra-dni/changelog.gz" | sed -n 1p)
[[ $entry == "letra-dni ($version) "* ]] || fail "the changelog's last entry is not $version: $entry"
release=$(grep -o -m 1 '<release version="[^"]*"' "$work/root/usr/share/metainfo/org.letradni.LetraDni.metainfo.xml")
[ "$release" = "<release version=\"$version\"" ] || fail "the AppStream data's last release is not $version: $release"
ok "the manual pages, the changelog and the AppStream data name version $version"

(cd "$build" && cpack -B "$work/package" >/dev/null)
program=$(ls "$work"/package/letra-dni_*.deb)
development=$(ls "$work"/package/libcheckletter-dev_*.deb)
depends=$(dpkg-deb -f "$program" Depends)
grep -q libqt6widgets6 <<<"$depends" || fail "the package does not depend on Qt Widgets"
# Without the X11 platform plugin, a lean install (no recommends) gives a window that aborts.
grep -Eq '(^|, )qt6-qpa-plugins($|[ ,])' <<<"$depends" || fail "the package does not depend on qt6-qpa-plugins"
ok "$(basename "$program") depends on Qt Widgets and the X11 platform plugin"

contents() { dpkg-deb --fsys-tarfile "$1" | tar -t | sed 's|^\./|/|'; }
program_files=$(contents "$program")
development_files=$(contents "$development")
! grep -Eq '^/usr/include/|\.a$|/cmake/|\.pc$' <<<"$program_files" ||
  fail "the program's package carries the library's development files"
for file in /usr/include/checkletter/ComputeLetter.h "/usr/$libdir/libcheckletter.a" \
            "/usr/$libdir/cmake/checkletter/checkletterConfig.cmake" "/usr/$libdir/pkgconfig/checkletter.pc"; do
  grep -qx "$file" <<<"$development_files" || fail "$(basename "$development") lacks $file"
done
! grep -q '^/usr/bin/' <<<"$development_files" || fail "the development package carries programs"
ok "the headers, the library and its CMake and pkg-config files are in $(basename "$development") alone"

for package in "$program" "$development"; do
  lintian --fail-on error,warning "$package" 2>/dev/null
  ok "lintian reports no errors or warnings on $(basename "$package")"
done

# The installed program, started from the installed tree, names its error box after itself.
/usr/bin/python3 "$source/tests/e2e/window_e2e.py" "$work/root/usr/bin/letra-dni" "$build/installed-window.png"
