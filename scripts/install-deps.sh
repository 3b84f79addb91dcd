#!/usr/bin/env bash
# Installs the Debian packages that building, testing, benchmarking and packaging need.
# Idempotent: does nothing when every package is already present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-qpa-plugins qt6-translations-l10n libgl-dev libx11-dev libxdamage-dev libxtst-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev clang-format-14 clang-tidy-14
  xvfb xauth xdotool x11-utils dbus dbus-x11 at-spi2-core python3 python3-pyatspi
  orca speech-dispatcher openbox
  fonts-dejavu-core fonts-liberation2 imagemagick
  desktop-file-utils appstream lintian man-db groff-base help2man dpkg-dev file
  g++-mingw-w64-x86-64-posix wine wine64 fonts-wine librsvg2-bin wixl msitools
  unicode-data
  emscripten nodejs chromium chromium-driver python3-selenium
  firefox-esr webkit2gtk-driver
)
# npm installs the page tests' pinned packages; a Node.js from elsewhere may bring its own.
command -v npm >/dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
