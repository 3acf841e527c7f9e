#!/usr/bin/env bash
# Fetches Debian's kernel and builds the guest's initramfs, cached under CACHE_DIR:
#   CACHE_DIR/vmlinux        the uncompressed kernel (its PVH entry boots about 3 s faster
#                            under software emulation than the compressed image)
#   CACHE_DIR/initrd.img     busybox-static, the modules the guest loads, and our /init
# Usage: prepare-guest.sh CACHE_DIR
# The kernel is fetched once; the initramfs is rebuilt whenever /init or the module list changes.
set -euo pipefail

cache=${1:?usage: prepare-guest.sh CACHE_DIR}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)

# Load order as measured: 9p first (the host's root and the results share), then the USB host
# side, the gadget side on dummy_hcd, and the printer function and driver.
modules=(
  virtio_ring virtio virtio_pci_modern_dev virtio_pci_legacy_dev virtio_pci
  netfs fscache 9pnet 9pnet_virtio 9p
  usb-common usbcore udc-core configfs libcomposite dummy_hcd usb_f_printer usblp
)

die() { echo "prepare-guest: $*" >&2; exit 1; }

for tool in busybox depmod cpio gzip xz dpkg-deb readelf; do
  command -v "$tool" >/dev/null || die "$tool is missing: run tests/vm/install-deps.sh"
done
busybox_bin=$(readlink -f "$(command -v busybox)")
# The guest has no C library of its own: busybox must be the static build.
if readelf -l "$busybox_bin" | grep -q INTERP; then
  die "$busybox_bin is dynamically linked: install busybox-static (tests/vm/install-deps.sh)"
fi

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

# ---- the kernel package ------------------------------------------------------------------
kroot=$cache/kernel-root
if [ ! -f "$cache/kernel.stamp" ]; then
  rm -rf "$kroot"
  pkg=$(apt-cache depends linux-image-amd64 2>/dev/null | awk '/Depends: linux-image-[0-9]/{print $2; exit}')
  if [ -z "$pkg" ]; then
    as_root apt-get update -qq || true
    pkg=$(apt-cache depends linux-image-amd64 2>/dev/null | awk '/Depends: linux-image-[0-9]/{print $2; exit}')
  fi
  [ -n "$pkg" ] || die "cannot tell which kernel package linux-image-amd64 depends on (no apt lists?)"
  # apt's download user must be able to write into the folder; a private temporary folder
  # keeps the warning about it away.
  dl=$(mktemp -d)
  chmod 0777 "$dl"
  (cd "$dl" && apt-get download -q "$pkg" >/dev/null 2>&1) ||
    die "apt-get download $pkg failed (no network to Debian's archive?)"
  dpkg-deb -x "$dl"/*.deb "$kroot"
  rm -rf "$dl"
  version=$(ls "$kroot/lib/modules" | head -1)
  [ -n "$version" ] || die "the kernel package holds no modules"
  # The package ships no modules.dep.
  depmod -b "$kroot" "$version"
  echo "$version" > "$cache/kernel.version"
  rm -f "$cache/vmlinux"
  touch "$cache/kernel.stamp"
fi
version=$(cat "$cache/kernel.version")

# ---- the uncompressed kernel -------------------------------------------------------------
if [ ! -s "$cache/vmlinux" ]; then
  vmlinuz=$kroot/boot/vmlinuz-$version
  [ -f "$vmlinuz" ] || die "no $vmlinuz in the kernel package"
  # The compressed payload starts at the first xz stream header inside the bzImage.
  offset=$(LC_ALL=C grep -obUaP '\xfd7zXZ\x00' "$vmlinuz" | head -1 | cut -d: -f1)
  if [ -n "$offset" ]; then
    tail -c +$((offset + 1)) "$vmlinuz" | xz -dc > "$cache/vmlinux.tmp" 2>/dev/null || true
  fi
  if [ -s "$cache/vmlinux.tmp" ] && head -c 4 "$cache/vmlinux.tmp" | grep -q 'ELF'; then
    mv "$cache/vmlinux.tmp" "$cache/vmlinux"
  else
    # Not xz, or no ELF inside: boot the compressed image; only slower.
    rm -f "$cache/vmlinux.tmp"
    cp "$vmlinuz" "$cache/vmlinux"
  fi
fi

# ---- the initramfs -----------------------------------------------------------------------
inputs_sum=$( { cat "$here/guest-init.sh"; printf '%s\n' "${modules[@]}" "$version" "$busybox_bin"; } | sha256sum | cut -d' ' -f1)
if [ ! -s "$cache/initrd.img" ] || [ "$(cat "$cache/initrd.sum" 2>/dev/null)" != "$inputs_sum" ]; then
  stage=$(mktemp -d)
  trap 'rm -rf "$stage"' EXIT
  mkdir -p "$stage"/{bin,dev,proc,sys,tmp,host,modules}
  cp "$busybox_bin" "$stage/bin/busybox"
  ln -s busybox "$stage/bin/sh"
  : > "$stage/modules/order"
  for m in "${modules[@]}"; do
    f=$(find "$kroot/lib/modules/$version" \( -name "$m.ko" -o -name "${m//-/_}.ko" -o -name "${m//_/-}.ko" \
          -o -name "$m.ko.*" -o -name "${m//-/_}.ko.*" -o -name "${m//_/-}.ko.*" \) | head -1)
    if [ -z "$f" ]; then
      # Built into this kernel: nothing to load.
      grep -Eq "/${m//[-_]/[-_]}\.ko\$" "$kroot/lib/modules/$version/modules.builtin" ||
        die "module $m is neither in the package nor built in"
      continue
    fi
    case "$f" in
      *.ko) cp "$f" "$stage/modules/$m.ko" ;;
      *.ko.xz) xz -dc "$f" > "$stage/modules/$m.ko" ;;
      *.ko.zst) zstd -qdc "$f" > "$stage/modules/$m.ko" ;;
      *.ko.gz) gzip -dc "$f" > "$stage/modules/$m.ko" ;;
    esac
    echo "$m" >> "$stage/modules/order"
  done
  install -m 0755 "$here/guest-init.sh" "$stage/init"
  (cd "$stage" && find . | LC_ALL=C sort | cpio -o -H newc --quiet) | gzip -1 > "$cache/initrd.img.tmp"
  mv "$cache/initrd.img.tmp" "$cache/initrd.img"
  echo "$inputs_sum" > "$cache/initrd.sum"
fi
echo "guest ready: kernel $version in $cache"
