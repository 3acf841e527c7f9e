#!/usr/bin/env bash
# Installs what is needed, builds, and starts the utility: `fdu` on the real printers when a USB
# printer is attached, otherwise the demo, the same window on simulated printers. On a desktop
# the window opens; on a machine without a display the demo runs by itself offscreen, prints
# what happens, and saves pictures into the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target fdu fdu-demo

# A USB printer is any printer-class interface (07), with or without the kernel's printer driver.
if grep -qsx 07 /sys/bus/usb/devices/*/bInterfaceClass && [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec build/app/fdu
fi

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display: running the demo offscreen; pictures go to $PWD/build"
  export QT_QPA_PLATFORM=offscreen
  export FDU_DEMO_AUTORUN=1
  export FDU_DEMO_SCREENSHOTS="$PWD/build"
  if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
    export XDG_RUNTIME_DIR="$PWD/build/xdg-runtime"
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  fi
fi
exec build/app/fdu-demo "$@"
