#!/usr/bin/env bash
# Installs the Debian packages the QEMU guest tests need: the emulator, a static busybox for the
# guest's init, and kmod's depmod for the kernel's module index. The kernel itself is fetched by
# the harness into the build folder. Idempotent; works as root or through sudo.
set -euo pipefail

packages=(
  qemu-system-x86
  busybox-static
  kmod
  cpio
  binutils
  zstd xz-utils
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
