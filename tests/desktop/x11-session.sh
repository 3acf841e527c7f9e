#!/usr/bin/env bash
# The window in a real X11 session: Xvfb with the openbox window manager, the demo's window on
# simulated printers, driven with xdotool as a user would. Borderless, centred, dragged by its
# product label by exactly the pointer's travel, minimised and restored, Qt's own arguments
# ignored, one update run per language driven by keyboard, closed. Screenshots go to
# BUILD_DIR/screenshots/desktop/x11-<dpi>dpi/.
#
#   x11-session.sh BUILD_DIR SCALE        SCALE 1 for 96 DPI, 1.5 for 144 DPI
set -euo pipefail
BUILD_DIR=$(cd "$1" && pwd)
SCALE=$2
source "$(dirname "$0")/lib.sh"
dpi=$(awk -v s="$SCALE" 'BEGIN { printf "%d", 96 * s }')
shots=$BUILD_DIR/screenshots/desktop/x11-${dpi}dpi
rm -rf "$shots"
mkdir -p "$shots"

Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
wait_until '[ -s "$work/display" ]' 10 || fail "Xvfb did not start"
export DISPLAY=:$(cat "$work/display")
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
wait_until 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' 10 || fail "openbox did not start"
# No session bus: the launcher entry stays quiet.
unset DBUS_SESSION_BUS_ADDRESS
export XDG_RUNTIME_DIR=$work

shot() { "$probe" grab "$shots/$1.png" || fail "no screenshot $1"; }

# start_demo SCENARIO [ARGS...]: the demo's window on screen; sets demo_pid and wid.
start_demo() {
  local scenario=$1; shift
  xdotool mousemove 0 0
  FDU_DEMO_SCENARIO=$scenario QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$SCALE "$demo" "$@" >"$work/demo.log" 2>&1 &
  demo_pid=$!
  pids+=($demo_pid)
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name "^ORVANTIS KVA3303 FDU" | head -1) ||
    fail "the window did not appear"
  sleep 1
}

geometry() { eval "$(xdotool getwindowgeometry --shell "$wid")"; }

# click X Y: a click at design position (X, Y) of the window, in 96 DPI pixels.
click() {
  geometry
  xdotool mousemove $((X + $(px "$1"))) $((Y + $(px "$2")))
  sleep 0.2
  xdotool click 1
  sleep 0.3
}

close_demo() {
  click 624 364  # CLOSE
  wait_until '! kill -0 "$demo_pid" 2>/dev/null' 10 || fail "CLOSE did not end the program"
  wait "$demo_pid" || fail "the program ended with status $?"
}

# ---- The window: size, place, border ----
start_demo all-good
geometry
[ "$((WIDTH - $(px 907)))" -ge -1 ] && [ "$((WIDTH - $(px 907)))" -le 1 ] || fail "width $WIDTH, not $(px 907)"
[ "$((HEIGHT - $(px 416)))" -ge -1 ] && [ "$((HEIGHT - $(px 416)))" -le 1 ] || fail "height $HEIGHT, not $(px 416)"
cx=$((X + WIDTH / 2 - 800)); cy=$((Y + HEIGHT / 2 - 500))
[ "${cx#-}" -le 2 ] && [ "${cy#-}" -le 2 ] || fail "not centred: $X,$Y ${WIDTH}x$HEIGHT"
extents=$(xprop -id "$wid" _NET_FRAME_EXTENTS)
[[ $extents == *"= 0, 0, 0, 0" ]] || fail "the window manager framed the window: $extents"
shot start
# The frame's blue is the window's outermost pixels: nothing of the window manager around it.
read -r fx fy fw fh <<<"$(find_colour "$shots/start.png" "$frame_blue")"
[ "$fx" = "$X" ] && [ "$fy" = "$Y" ] && [ "$fw" = "$WIDTH" ] && [ "$fh" = "$HEIGHT" ] ||
  fail "the window's frame stands at $fx,$fy ${fw}x$fh, the window at $X,$Y ${WIDTH}x$HEIGHT"

# ---- Qt's own arguments change nothing: the same pixels with and without them ----
"$probe" crop "$shots/start.png" "$work/plain.png" "$X" "$Y" "$WIDTH" "$HEIGHT"
printf 'QWidget { background: yellow; color: green; }\n' >"$work/loud.qss"
kill "$demo_pid"; wait "$demo_pid" 2>/dev/null || true
start_demo all-good -reverse -style windows -stylesheet "$work/loud.qss" -platform offscreen
geometry
"$probe" grab "$work/with-arguments-full.png"
"$probe" crop "$work/with-arguments-full.png" "$work/with-arguments.png" "$X" "$Y" "$WIDTH" "$HEIGHT"
cmp -s "$work/plain.png" "$work/with-arguments.png" || {
  cp "$work/with-arguments.png" "$shots/with-arguments.png"
  fail "arguments changed the window (see with-arguments.png)"
}

# ---- Dragging by the product label moves the window by exactly the pointer's travel ----
geometry
x0=$X; y0=$Y
xdotool mousemove $((X + $(px 300))) $((Y + $(px 19)))
sleep 0.2
xdotool mousedown 1
for step in 1 2 3 4 5 6; do
  sleep 0.05
  xdotool mousemove_relative -- 20 -9
done
sleep 0.2
xdotool mouseup 1
sleep 0.5
geometry
[ "$X" = $((x0 + 120)) ] && [ "$Y" = $((y0 - 54)) ] || fail "dragged by (120, -54) from $x0,$y0 to $X,$Y"
# Pressing on the logo and moving does not.
xdotool mousemove $((X + $(px 15))) $((Y + $(px 15))) mousedown 1 mousemove_relative -- 60 40 mouseup 1
sleep 0.5
geometry
[ "$X" = $((x0 + 120)) ] && [ "$Y" = $((y0 - 54)) ] || fail "the logo dragged the window to $X,$Y"
shot dragged

# ---- Minimised and restored ----
click 850 19
wait_until 'xwininfo -id "$wid" | grep -q IsUnMapped || xprop -id "$wid" _NET_WM_STATE | grep -q HIDDEN' 5 ||
  fail "the minimise button did not minimise"
xdotool windowactivate --sync "$wid" 2>/dev/null || true
wait_until 'xwininfo -id "$wid" | grep -q IsViewable' 5 || fail "the window did not come back"
geometry
[ "$X" = $((x0 + 120)) ] && [ "$Y" = $((y0 - 54)) ] || fail "restored at $X,$Y"
shot restored

# ---- Every language on the start page, the flag stepping the languages ----
for name in de es fr en; do
  shot "start-$name"
  click 807 19
done
kill "$demo_pid"; wait "$demo_pid" 2>/dev/null || true

# ---- One run per language, driven by keyboard: Space ticks, Tab goes on to START, Enter
# presses START and then OK. Each run ends with the result dialog over the window. ----
runs=("0 de no-switch" "1 es unplug-transfer" "2 fr never-stores" "3 en never-returns")
for run in "${runs[@]}"; do
  read -r presses name scenario <<<"$run"
  start_demo "$scenario"
  for ((i = 0; i < presses; i++)); do click 807 19; done
  xdotool mousemove 0 0
  sleep 4  # the third printer arrives
  xdotool windowactivate --sync "$wid" 2>/dev/null || true
  click 170 250  # the list's empty part below its entries: focus, no tick
  xdotool key --delay 100 Home space Down space Down space Tab Return
  # Messages during the run and the result at its end, each answered with Enter, until CLOSE
  # is enabled (its text turns from grey to white).
  dialogs=0
  deadline=$((SECONDS + 180))
  while :; do
    [ $SECONDS -lt $deadline ] || fail "$name/$scenario: the run did not end"
    "$probe" grab "$work/now.png"
    if [ -n "$(find_colour "$work/now.png" "$dialog_red")" ]; then
      sleep 0.5
      dialogs=$((dialogs + 1))
      shot "dialog-$name-$scenario-$dialogs"
      read -r dx dy dw dh <<<"$(find_colour "$shots/dialog-$name-$scenario-$dialogs.png" "$dialog_red")"
      geometry
      # Centred over the window, and in front of it.
      mid=$((dx + dw / 2 - X - WIDTH / 2))
      [ "${mid#-}" -le 3 ] || fail "$name: the dialog is not centred over the window ($dx vs $X)"
      xdotool key Return
      wait_until '"$probe" grab "$work/now.png" && [ -z "$(find_colour "$work/now.png" "$dialog_red")" ]' 10 ||
        fail "$name: Enter did not close the dialog"
      continue
    fi
    geometry
    "$probe" crop "$work/now.png" "$work/close.png" $((X + $(px 345))) $((Y + $(px 342))) $(px 558) $(px 45)
    [ -n "$(find_colour "$work/close.png" "255 255 255")" ] && break
    sleep 0.5
  done
  [ "$dialogs" -ge 1 ] || fail "$name/$scenario: no result dialog"
  xdotool mousemove 0 0
  sleep 0.5
  shot "finished-$name-$scenario"
  # The statuses scroll across to their ends.
  geometry
  xdotool mousemove $((X + $(px 760))) $((Y + $(px 120)))
  xdotool click --repeat 30 --delay 20 7
  xdotool mousemove 0 0
  sleep 0.5
  shot "finished-$name-$scenario-scrolled"
  close_demo
done
echo "x11 session at $dpi DPI: passed; screenshots in $shots"
