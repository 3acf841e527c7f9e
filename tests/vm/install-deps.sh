#!/usr/bin/env bash
# Installs the Debian packages the QEMU guest tests need besides the project's own: the emulator,
# a static busybox for the guest's init, kmod's depmod for the kernel's module index, and what
# unpacks the kernel; udev for the scenario where udevd runs in the guest. The kernel itself is
# fetched by the harness into the build folder.
set -euo pipefail
exec bash "$(dirname "$0")/../../scripts/install-deps.sh" \
  qemu-system-x86 busybox-static kmod cpio binutils zstd xz-utils udev
