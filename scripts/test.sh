#!/usr/bin/env bash
# Installs what is needed, builds and runs every test: the suite as built (the real-kernel tests
# in a virtual machine and the desktop sessions included), the suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, the workflow tests under ThreadSanitizer, and a bounded fuzz run.
set -uo pipefail
cd "$(dirname "$0")/.."

bash tests/vm/install-deps.sh || exit 1  # the project's packages and the VM's

jobs=$(nproc)
failed=()

build() {  # build BUILD_DIR [cmake options...]
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFDU_WERROR=ON "$@" &&
    cmake --build "$dir" -j "$jobs"
}

suite() {  # suite NAME BUILD_DIR CTEST_ARGS...
  local name=$1 dir=$2; shift 2
  echo "== $name"
  (cd "$dir" && ctest --output-on-failure -j "$jobs" "$@") || failed+=("$name")
}

if build build; then
  suite "tests" build
else
  failed+=("build")
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
if build build-asan -DFDU_SANITIZE=ON; then
  # The desktop sessions drive the demo's window through a window manager and a compositor;
  # their timing is the desktop's, not the sanitizers'.
  suite "tests under AddressSanitizer and UndefinedBehaviorSanitizer" build-asan -LE "vm|package|desktop"
else
  failed+=("sanitizer build")
fi

echo "== workflow tests under ThreadSanitizer"
bash scripts/tsan.sh || failed+=("ThreadSanitizer")

echo "== fuzzing"
bash scripts/fuzz.sh || failed+=("fuzzing")

if [ ${#failed[@]} -gt 0 ]; then
  printf 'FAILED: %s\n' "${failed[@]}"
  exit 1
fi
echo "all suites passed"
