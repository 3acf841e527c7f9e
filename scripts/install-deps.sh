#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the demo need, plus any package named
# on the command line. Idempotent; works as root or through sudo.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  qt6-svg-dev libqt6svg6 qt6-qpa-plugins libgl-dev libxkbcommon-dev
  libusb-1.0-0-dev libudev-dev
  libgtest-dev libgmock-dev dbus-daemon libssl-dev
  clang libclang-rt-dev
  fonts-open-sans fontconfig
  desktop-file-utils appstream dpkg-dev file
  xvfb xauth
  openbox xdotool x11-utils weston qt6-wayland dbus-bin
  "$@"
)

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
else
  as_root=(sudo)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
