#!/usr/bin/env bash
# The real fdu with one bit of its carried image flipped, on a virtual X display: it says so on
# standard error with both digests, shows the damaged-image message before any window of its
# own, and exits 1 once the message is closed. The intact fdu, on the same display, shows its
# window, so the check for a window would have seen one.
#   check_damaged_executable.sh FDU IMAGE FLIP_TOOL SCRATCH_DIR
set -euo pipefail
fdu=$1
image=$2
flip=$3
work=$4
rm -rf "$work"
mkdir -p "$work"
export XDG_RUNTIME_DIR=$work/xdg
mkdir -m 700 "$XDG_RUNTIME_DIR"

for tool in Xvfb xdotool; do
  command -v $tool >/dev/null || { echo "FAIL: $tool missing (scripts/install-deps.sh installs it)"; exit 1; }
done

"$flip" "$fdu" "$image" "$work/fdu" "$work/damaged-image"
expected=$(sha256sum "$image" | cut -d' ' -f1)
found=$(sha256sum "$work/damaged-image" | cut -d' ' -f1)
rm -f "$work/damaged-image"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  kill "$xvfb" 2>/dev/null || true
  rm -f "$work/fdu"
}
trap cleanup EXIT
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
export QT_QPA_PLATFORM=xcb
# Under the leak checker: the desktop bus library that the X11 platform loads keeps a buffer for
# the life of the process; that is not ours to free.
if [ -n "${LSAN_OPTIONS:-}${ASAN_OPTIONS:-}" ]; then
  supp=$work/lsan.supp
  previous=$(sed -n 's/.*suppressions=\([^:]*\).*/\1/p' <<<"${LSAN_OPTIONS:-}")
  { [ -n "$previous" ] && cat "$previous"; echo "leak:libdbus-1.so"; } >"$supp"
  export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$supp"
fi
fail=0

# The main window's title is the product name followed by " FDU"; the dialog's is UI_Message.
mainWindowShown() { xdotool search --onlyvisible --name ' FDU' >/dev/null 2>&1; }

"$work/fdu" 2>"$work/damaged.err" &
damaged=$!
pids+=("$damaged")
dialog=$(timeout 60 xdotool search --sync --onlyvisible --name '^UI_Message$' | head -n 1) || true
if [ -z "$dialog" ]; then
  cat "$work/damaged.err"; echo "FAIL: no message from the damaged fdu"; exit 1
fi
if mainWindowShown; then echo "FAIL: the damaged fdu showed its window"; fail=1; fi
line="fdu: the carried firmware image is damaged: expected SHA-256 $expected, found $found"
if grep -qxF "$line" "$work/damaged.err"; then
  echo "ok: standard error says: $line"
else
  cat "$work/damaged.err"; echo "FAIL: standard error lacks: $line"; fail=1
fi

# OK sits across the foot of the dialog.
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool mousemove --window "$dialog" $((WIDTH / 2)) $((HEIGHT - 8)) click 1
set +e
for _ in $(seq 150); do kill -0 "$damaged" 2>/dev/null || break; sleep 0.1; done
wait "$damaged"
rc=$?
set -e
if [ $rc -eq 1 ]; then
  echo "ok: the damaged fdu exited 1 after its message, its window never shown"
else
  echo "FAIL: the damaged fdu ended with $rc"; fail=1
fi

"$fdu" 2>"$work/intact.err" &
intact=$!
pids+=("$intact")
if timeout 60 xdotool search --sync --onlyvisible --name ' FDU' >/dev/null; then
  echo "ok: the intact fdu shows its window on the same display"
else
  cat "$work/intact.err"; echo "FAIL: the intact fdu showed no window"; fail=1
fi
if grep -q "damaged" "$work/intact.err"; then cat "$work/intact.err"; echo "FAIL: the intact fdu found its image damaged"; fail=1; fi

exit $fail
