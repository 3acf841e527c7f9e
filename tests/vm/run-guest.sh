#!/usr/bin/env bash
# Boots one QEMU guest (software emulation) with N emulated USB printer ports and runs one
# command in it, chrooted into this machine's root (shared read-only over 9p), with a writable
# results folder at the same path inside and outside the guest. Powers off when it ends.
# Usage: run-guest.sh CACHE_DIR RESULTS_DIR PRINTERS TIMEOUT_S COMMAND [ARG...]
# The command runs with bash inside the guest, its output in RESULTS_DIR/guest.log; this
# script exits with the command's exit status (or 125 when the guest did not get that far).
set -euo pipefail

cache=${1:?cache dir}; results=${2:?results dir}; printers=${3:?printers}; timeout_s=${4:?timeout}
shift 4
[ $# -gt 0 ] || { echo "run-guest: no command" >&2; exit 2; }

die() { echo "run-guest: $*" >&2; exit 125; }
command -v qemu-system-x86_64 >/dev/null ||
  die "qemu-system-x86_64 is missing: run tests/vm/install-deps.sh (package qemu-system-x86)"
[ -s "$cache/vmlinux" ] && [ -s "$cache/initrd.img" ] ||
  die "no guest kernel in $cache: run tests/vm/prepare-guest.sh $cache"

mkdir -p "$results"
results=$(cd "$results" && pwd)
rm -f "$results/guest-exit" "$results/guest.log" "$results/console.log"

# The command, with the environment the programs need: writable HOME and XDG_RUNTIME_DIR
# (mode 0700), offscreen Qt.
{
  echo '#!/bin/bash'
  echo 'export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin'
  echo 'export HOME=/tmp/home XDG_RUNTIME_DIR=/tmp/xdg-runtime QT_QPA_PLATFORM=offscreen'
  echo 'mkdir -p "$HOME" && mkdir -m 0700 -p "$XDG_RUNTIME_DIR"'
  printf 'export FDU_VM_PRINTERS=%q\n' "$printers"
  # Sanitizer settings reach the programs in the guest as they would here.
  for v in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
    [ -n "${!v:-}" ] && printf 'export %s=%q\n' "$v" "${!v}"
  done
  printf 'cd %q\n' "$results"
  printf '%q ' "$@"
  echo '> guest.log 2>&1'
} > "$results/guest-command.sh"

start=$(date +%s.%N)
set +e
timeout --foreground -k 5 "$timeout_s" qemu-system-x86_64 \
  -accel tcg -m 2048 -smp 2 -nographic -no-reboot -nodefaults -serial stdio \
  -kernel "$cache/vmlinux" -initrd "$cache/initrd.img" \
  -append "console=ttyS0 panic=-1 loglevel=4 fdu.results=$results fdu.printers=$printers" \
  -virtfs local,path=/,mount_tag=hostroot,security_model=none,readonly=on,multidevs=remap \
  -virtfs "local,path=$results,mount_tag=results,security_model=none" \
  < /dev/null > "$results/console.log" 2>&1
qemu_status=$?
set -e
end=$(date +%s.%N)
echo "run-guest: guest ran $(awk -v a="$start" -v b="$end" 'BEGIN{printf "%.1f", b-a}') s"
if [ $qemu_status -eq 124 ]; then
  tail -n 20 "$results/console.log" >&2 || true
  die "the guest did not finish within ${timeout_s} s"
fi
if [ ! -f "$results/guest-exit" ]; then
  tail -n 30 "$results/console.log" >&2 || true
  die "the guest ended without running the command (qemu exit $qemu_status)"
fi
exit "$(cat "$results/guest-exit")"
