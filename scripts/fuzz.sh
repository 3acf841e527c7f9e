#!/usr/bin/env bash
# Builds the device-ID fuzz target with clang's libFuzzer (plus AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs a bounded number of inputs. Exits non-zero on a finding;
# the input that caused it is left in the build folder.
#   FUZZ_RUNS   inputs to try (default 200000)
#   FUZZ_DIR    build folder (default build-fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${FUZZ_RUNS:-200000}
out=${FUZZ_DIR:-build-fuzz}
cxx=${FUZZ_CXX:-clang++}

if ! command -v "$cxx" >/dev/null; then
  echo "fuzz.sh: $cxx not found (install clang and libclang-rt-dev)" >&2
  exit 2
fi

mkdir -p "$out"
sources=(
  tests/fuzz/device_id_fuzz.cpp
  printer_link/CommandChannel.cpp
  printer_link/DeviceAccess.cpp
  printer_link/Discovery.cpp
  printer_link/Identity.cpp
  platform/Clock.cpp
  platform/Device.cpp
  platform/ErrorBox.cpp
  platform/Text.cpp
)
"$cxx" -std=c++20 -g -O1 -I. \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer \
  "${sources[@]}" -o "$out/device_id_fuzz"

# Work on a copy of the seeds, so new inputs do not land in the source tree.
corpus="$out/device_id_corpus"
mkdir -p "$corpus"
cp -n tests/fuzz/corpus/* "$corpus"/ 2>/dev/null || true

cd "$out"
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} \
  ./device_id_fuzz -runs="$runs" -max_len=1024 -max_total_time=300 -print_final_stats=1 \
  device_id_corpus
