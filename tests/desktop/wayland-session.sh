#!/usr/bin/env bash
# The window under a real Wayland compositor: weston with its desktop shell, the demo's window
# through Qt's Wayland platform plugin. Weston runs on its X11 backend inside Xvfb, so that it
# has a seat: xdotool's pointer and keys reach the window through the compositor, and the
# screen is grabbed from the X server. The window appears at its size, a drag on the product
# label goes through the compositor's own move, a message dialog comes up in front of it and
# takes OK, and the caption's close button ends the program. Screenshots go to
# BUILD_DIR/screenshots/desktop/wayland-96dpi/.
#
#   wayland-session.sh BUILD_DIR
set -euo pipefail
BUILD_DIR=$(cd "$1" && pwd)
SCALE=1
source "$(dirname "$0")/lib.sh"
shots=$BUILD_DIR/screenshots/desktop/wayland-96dpi
rm -rf "$shots"
mkdir -p "$shots"

Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
wait_until '[ -s "$work/display" ]' 10 || fail "Xvfb did not start"
export DISPLAY=:$(cat "$work/display")
export XDG_RUNTIME_DIR=$work
chmod 700 "$work"
weston --backend=x11-backend.so --socket=wayland-fdu --width=1400 --height=900 --use-pixman --idle-time=0 \
  >"$work/weston.log" 2>&1 &
pids+=($!)
wait_until '[ -S "$work/wayland-fdu" ]' 20 || fail "weston did not start: $(tail -5 "$work/weston.log")"
sleep 1
unset DBUS_SESSION_BUS_ADDRESS

shot() { "$probe" grab "$shots/$1.png" || fail "no screenshot $1"; }
# The window's frame on the screen now: fx fy fw fh.
frame() {
  "$probe" grab "$work/now.png"
  read -r fx fy fw fh <<<"$(find_colour "$work/now.png" "$frame_blue")"
}

# The pointer waits outside weston's output (1400 x 900 of the 1600 x 1000 screen): wherever
# the compositor places the window, the pointer enters it only when the test moves it there.
xdotool mousemove 1550 950
WAYLAND_DISPLAY=wayland-fdu QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 "$demo" >"$work/demo.log" 2>"$work/protocol.log" &
demo_pid=$!
pids+=($demo_pid)
wait_until '"$probe" grab "$work/now.png" && [ -n "$(find_colour "$work/now.png" "$frame_blue")" ]' 20 ||
  fail "the window did not appear"
sleep 1
frame
shot start
[ "$fw" = "$(px 907)" ] && [ "$fh" = "$(px 416)" ] || fail "the window is ${fw}x$fh, not $(px 907)x$(px 416)"
grep -q "create_buffer(.*, 0, $(px 907), $(px 416)," "$work/protocol.log" || fail "no buffer of the window's size"

# ---- A drag on the product label is the compositor's move, by the pointer's travel ----
# drag: press on the label, six moves of (20, -25), release.
drag() {
  # The pointer enters the window before the press (the compositor moves only a surface the
  # press it names was on): move over the label until the window hears of it.
  local entered
  entered=$(grep -cE "wl_pointer@[0-9]+\.enter" "$work/protocol.log" || true)
  xdotool mousemove $((fx + $(px 299))) $((fy + $(px 19)))
  wait_until '[ "$(grep -cE "wl_pointer@[0-9]+\.enter" "$work/protocol.log")" -gt "$entered" ] || ! xdotool mousemove_relative -- 1 0 || ! xdotool mousemove_relative -- -1 0 || false' 10 ||
    fail "the pointer never entered the window"
  sleep 0.3
  xdotool mousedown 1
  for step in 1 2 3 4 5 6; do
    sleep 0.05
    xdotool mousemove_relative -- 20 -25
  done
  sleep 0.3
  xdotool mouseup 1
  sleep 0.5
}
x0=$fx; y0=$fy
drag
# The nested compositor may miss the very first pointer entry of a session: one more try.
if ! grep -q "xdg_toplevel@[0-9]*\.move(" "$work/protocol.log"; then
  xdotool mousemove 1550 950
  sleep 1
  drag
fi
grep -q "xdg_toplevel@[0-9]*\.move(" "$work/protocol.log" ||
  fail "the drag did not ask the compositor to move: $(grep -E "wl_pointer@[0-9]+\.(enter|button)" "$work/protocol.log" | tail -4)"
frame
[ "$fx" = $((x0 + 120)) ] && [ "$fy" = $((y0 - 150)) ] || fail "dragged by (120, -150) from $x0,$y0 to $fx,$fy"
shot dragged

# ---- START with nothing ticked: the message comes up in front of the window and takes OK ----
xdotool mousemove $((fx + $(px 623))) $((fy + $(px 364)))
sleep 0.3
xdotool mousemove_relative -- 1 0
sleep 0.5
xdotool click 1
wait_until '"$probe" grab "$work/now.png" && [ -n "$(find_colour "$work/now.png" "$dialog_red")" ]' 10 ||
  fail "no message dialog"
sleep 0.5
shot dialog
read -r dx dy dw dh <<<"$(find_colour "$shots/dialog.png" "$dialog_red")"
[ "$dw" -ge $(($(px 456) - 8)) ] || fail "the dialog's caption is covered: ${dw} wide"
# OK: the dialog's bottom strip, below its caption by the dialog's height.
xdotool mousemove $((dx + dw / 2 - 1)) $((dy + $(px 263)))
sleep 0.3
xdotool mousemove_relative -- 1 0
sleep 0.5
xdotool click 1
wait_until '"$probe" grab "$work/now.png" && [ -z "$(find_colour "$work/now.png" "$dialog_red")" ]' 10 ||
  fail "OK did not close the dialog"
xdotool mousemove 1550 950
sleep 0.5
shot after-ok

# ---- The caption's close button ends the program ----
frame
# Into the window first, then the click, as a hand would.
xdotool mousemove $((fx + $(px 884))) $((fy + $(px 19)))
sleep 0.3
xdotool mousemove_relative -- 1 0
sleep 0.5
xdotool click 1
wait_until '! kill -0 "$demo_pid" 2>/dev/null' 10 || fail "the close button did not end the program"
wait "$demo_pid" || fail "the program ended with status $?"
echo "wayland session: passed; screenshots in $shots"
