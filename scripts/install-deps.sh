#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, running and testing Ditmora need,
# but only those that are missing, so a second run does nothing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ccache python3
  qt6-base-dev libgl-dev
  qt6-l10n-tools qt6-tools-dev
  libsodium-dev ca-certificates
  libsdl2-dev
  libsimpleini-dev
  libespeak-ng-dev espeak-ng-data
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  desktop-file-utils appstream dpkg-dev file
  clang libfuzzer-14-dev libclang-rt-14-dev
  libqt6sql6-sqlite qt6-charts-dev libqt6opengl6-dev qt6-serialport-dev
  libsndfile1-dev libsqlite3-dev libmp3lame-dev libvorbis-dev libogg-dev
  xvfb openbox xdotool x11-utils imagemagick qt6ct
  at-spi2-core python3-pyatspi dbus-daemon
  pulseaudio pulseaudio-utils sox
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "These packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
