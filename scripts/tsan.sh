#!/usr/bin/env bash
# Builds the workflow tests with ThreadSanitizer and runs them: the update run hands its
# printers between the UI thread and the workers, and this is where a missing ordering shows.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

dir=${TSAN_BUILD_DIR:-build-tsan}
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFDU_WERROR=ON -DFDU_TSAN=ON
cmake --build "$dir" -j "$(nproc)" --target workflow_tests
cd "$dir"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$root/scripts/tsan.supp ${TSAN_OPTIONS:-}" \
  ctest -L workflow --output-on-failure
