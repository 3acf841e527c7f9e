#!/usr/bin/env bash
# Runs one scenario in a fresh guest and judges it by the checks it reports.
# Usage: run-scenario.sh CACHE_DIR RESULTS_DIR SCENARIO_SCRIPT BUILD_DIR CARRIED_IMAGE
# The scenario names the number of emulated printers it needs in a "# printers: N" line and
# reports each check as a line "CHECK PASS name" or "CHECK FAIL name: detail" in its output.
set -uo pipefail

cache=$(realpath -m "$1"); results=$(realpath -m "$2"); scenario=$(realpath "$3")
build=$(realpath "$4"); image=$(realpath -m "$5")
here=$(cd "$(dirname "$0")" && pwd)

printers=$(sed -n 's/^# printers: *\([0-9]*\).*/\1/p' "$scenario" | head -1)
timeout_s=$(sed -n 's/^# guest timeout: *\([0-9]*\).*/\1/p' "$scenario" | head -1)
[ -n "$printers" ] || { echo "run-scenario: $scenario names no '# printers: N'" >&2; exit 2; }
[ -n "$timeout_s" ] || timeout_s=300

rm -rf "$results"
mkdir -p "$results"
[ -f "$image" ] || { echo "run-scenario: no carried image at $image (build the project first)" >&2; exit 2; }
# Hashing 77 MB is quick here and slow in the emulated guest: the emulators get the figures.
image_bytes=$(stat -c %s "$image")
image_sha256=$(sha256sum "$image" | cut -d' ' -f1)

run_guest() {
  bash "$here/run-guest.sh" "$cache" "$results" "$printers" "$timeout_s" \
    env VM_BUILD="$build" VM_IMAGE="$image" VM_IMAGE_BYTES="$image_bytes" VM_IMAGE_SHA256="$image_sha256" \
        VM_LIB="$here/guest-lib.sh" VM_RESULTS="$results" \
    bash "$scenario"
}
run_guest
status=$?
# The emulated USB controller of the guest's kernel now and then locks a CPU up in the kernel
# (seen once in many runs, on an unplug mid-transfer): the guest then never finishes and says
# nothing about our programs. Such a run, and only such a run, gets one more try; its logs are
# kept beside the results.
if [ "$status" -ne 0 ] && ! grep -q '^CHECK' "$results/guest.log" 2>/dev/null &&
   grep -q 'soft lockup' "$results/console.log" 2>/dev/null; then
  echo "run-scenario: the guest's kernel locked up (logs in $results.lockup); trying once more"
  rm -rf "$results.lockup"
  mv "$results" "$results.lockup"
  mkdir -p "$results"
  run_guest
  status=$?
fi

log=$results/guest.log
if [ -f "$log" ]; then
  # The scenario's own account, then what the emulators and the programs said.
  grep -E '^(CHECK|MEASURE|usb_transfer_vs_dd)' "$log" || true
fi
passed=$(grep -c '^CHECK PASS' "$log" 2>/dev/null)
failed=$(grep -c '^CHECK FAIL' "$log" 2>/dev/null)
passed=${passed:-0}; failed=${failed:-0}
if [ "$status" -ne 0 ] || [ "$failed" -ne 0 ] || [ "$passed" -eq 0 ]; then
  echo "---- guest output ($log)"
  cat "$log" 2>/dev/null | tail -n 150
  echo "---- guest console (tail)"
  tail -n 20 "$results/console.log" 2>/dev/null
  echo "run-scenario: $(basename "$scenario" .sh): $passed passed, $failed failed, guest exit $status"
  exit 1
fi
echo "run-scenario: $(basename "$scenario" .sh): $passed checks passed"
