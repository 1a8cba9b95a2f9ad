#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  qt6-translations-l10n libqt6opengl6-dev
  libgl-dev libxcb1-dev libxkbcommon-dev
  libcurl4-openssl-dev libminizip-dev zlib1g-dev libsodium-dev
  libfontconfig-dev fonts-dejavu-core fonts-dejavu-extra fonts-ipafont-gothic
  clang libclang-rt-14-dev clang-format clang-tidy python3
  qt6-websockets-dev liblo-dev libqrencode-dev librtmidi-dev libjack-jackd2-dev jackd2
  liblo-tools chromium chromium-driver python3-selenium
  xvfb xauth openbox x11-utils xdotool imagemagick weston qt6-wayland
  qt6-base-private-dev libwayland-dev wayland-protocols sway grim
  at-spi2-core python3-pyatspi dbus-daemon orca
  xdg-utils python3-pyftpdlib libxml2-utils desktop-file-utils appstream shared-mime-info
  unzip zip poppler-utils
  debhelper dpkg-dev lintian systemd
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
