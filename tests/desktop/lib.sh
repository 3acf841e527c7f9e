# What the desktop session tests share: the programs, screenshots, colours of the window and
# clean-up of everything they start. Sourced with BUILD_DIR and SCALE set.

demo=$BUILD_DIR/app/fdu-demo
probe=$BUILD_DIR/tests/desktop/fdu-desktop-probe
work=$(mktemp -d)
pids=()

cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/demo.log" ] && sed 's/^/  demo: /' "$work/demo.log" >&2
  exit 1
}

# Design pixels of the window's layout at 96 DPI, to device pixels at the session's scale.
px() { awk -v v="$1" -v s="$SCALE" 'BEGIN { printf "%d", v * s + 0.5 }'; }

# Colours only the window's own frame and the message dialog's caption strip use.
frame_blue="0 117 191"
dialog_red="178 34 34"

# find IMAGE "R G B": the box around every pixel of that colour ("x y w h"), or nothing.
find_colour() { "$probe" find "$1" $2; }

# Waits up to $2 seconds for $1 to succeed.
wait_until() {
  local deadline=$((SECONDS + $2))
  until eval "$1"; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.2
  done
}
