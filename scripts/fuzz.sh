#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (plus AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a bounded number of inputs, starting from its
# seeds in tests/fuzz/corpus/<target>/:
#   device_id        what the printer driver's device-ID request leaves in its buffer, through the
#                    prefix handling, the naming pass, the selection and the status query
#   command_channel  the flash-mode switch, a command write and a reply read, against a printer
#                    whose opens, IDs, writes and reads (short counts, signals, errors) come from
#                    the input, on a virtual clock
#   uevent           the kernel's netlink uevent messages the device-change monitor parses
# Exits non-zero on a finding; the input that caused it is left in the build folder.
#   FUZZ_RUNS     inputs to try per target (default 100000 each: about a minute in all)
#   FUZZ_TARGETS  the targets to run (default all three)
#   FUZZ_DIR      build folder (default build-fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${FUZZ_RUNS:-100000}
targets=${FUZZ_TARGETS:-device_id command_channel uevent}
out=${FUZZ_DIR:-build-fuzz}
cxx=${FUZZ_CXX:-clang++}

if ! command -v "$cxx" >/dev/null; then
  echo "fuzz.sh: $cxx not found (install clang and libclang-rt-dev)" >&2
  exit 2
fi

flags=(-std=c++20 -g -O1 -I. -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
launcher=()
if command -v ccache >/dev/null; then
  launcher=(ccache)
fi

# The code under test, compiled once for every target.
sources=(
  printer_link/CommandChannel.cpp
  printer_link/DeviceAccess.cpp
  printer_link/Discovery.cpp
  printer_link/Identity.cpp
  platform/Clock.cpp
  platform/Device.cpp
  platform/ErrorBox.cpp
  platform/Text.cpp
  platform/UeventMonitor.cpp
  platform/usblp/UsblpBus.cpp
)
mkdir -p "$out/obj"
objects=()
for source in "${sources[@]}"; do
  object="$out/obj/$(echo "${source%.cpp}" | tr / _).o"
  "${launcher[@]}" "$cxx" "${flags[@]}" -fsanitize=fuzzer-no-link -c "$source" -o "$object"
  objects+=("$object")
done

failed=()
for target in $targets; do
  "${launcher[@]}" "$cxx" "${flags[@]}" -fsanitize=fuzzer "tests/fuzz/${target}_fuzz.cpp" "${objects[@]}" \
    -o "$out/${target}_fuzz"

  # Work on a copy of the seeds, so new inputs do not land in the source tree.
  corpus="$out/corpus/$target"
  mkdir -p "$corpus"
  cp -n "tests/fuzz/corpus/$target"/* "$corpus"/ 2>/dev/null || true

  echo "== fuzzing $target ($runs inputs)"
  if ! (cd "$out" && ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} \
        "./${target}_fuzz" -runs="$runs" -max_len=1100 -max_total_time=240 -timeout=10 \
        -print_final_stats=1 -artifact_prefix="${target}-" "corpus/$target"); then
    failed+=("$target")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz.sh: findings in: ${failed[*]} (the inputs are in $out/)" >&2
  exit 1
fi
