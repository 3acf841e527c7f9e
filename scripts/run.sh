#!/usr/bin/env bash
# Installs what is needed, builds, and starts the utility: `fdu` on the real printers when a USB
# printer is attached and the build carries a real firmware image, otherwise the demo, the same
# window on simulated printers. On a desktop the window opens; on a machine without a display
# the demo runs by itself offscreen, prints what happens, and saves pictures into the build
# folder.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target fdu fdu-demo

# fdu only for a build that carries a real image: the generated sample is no firmware for any
# printer, and sending it to one could leave the printer unable to start. A USB printer is any
# printer-class interface (07), with or without the kernel's printer driver.
if grep -qsx 07 /sys/bus/usb/devices/*/bInterfaceClass && [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  if grep -q '^FDU_FIRMWARE_IMAGE:FILEPATH=.' build/CMakeCache.txt; then
    exec build/app/fdu
  fi
  echo "A USB printer is attached, but this build carries the generated SAMPLE image, not a printer" \
       "firmware: starting the demo on simulated printers instead. To update printers, configure" \
       "with -DFDU_FIRMWARE_IMAGE=/path/to/image (see README.md)." >&2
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
