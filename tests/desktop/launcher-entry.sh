#!/usr/bin/env bash
# The run's progress on the desktop's launcher entry: the demo runs by itself on a private
# session bus while a listener records every "Update" signal of the launcher entry interface.
# A run with a failing printer shows its steps done out of the steps to do and ends urgent; a
# run where all goes well never does. Without a session bus the program says nothing of it.
#
#   launcher-entry.sh BUILD_DIR
set -euo pipefail
BUILD_DIR=$(cd "$1" && pwd)
SCALE=1
source "$(dirname "$0")/lib.sh"

dbus-daemon --session --nofork --print-address=3 3>"$work/bus" >/dev/null 2>&1 &
pids+=($!)
wait_until '[ -s "$work/bus" ]' 10 || fail "no private session bus"
address=$(head -1 "$work/bus")

# run SCENARIO: the demo's run by itself on the private bus; the signals it sent, one line
# each: "progress visible urgent".
run() {
  dbus-monitor --address "$address" "type='signal',interface='com.canonical.Unity.LauncherEntry',member='Update'" \
    >"$work/signals-$1" 2>/dev/null &
  local monitor=$!
  pids+=($monitor)
  sleep 0.5
  DBUS_SESSION_BUS_ADDRESS=$address FDU_DEMO_AUTORUN=1 FDU_DEMO_SCENARIO=$1 FDU_DEMO_SCREENSHOTS=$work \
    QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work timeout 120 "$demo" >"$work/demo.log" 2>&1 ||
    fail "$1: the demo failed"
  sleep 0.5
  kill "$monitor"
  # Each signal: the entry it names, then its properties, in any order.
  awk '
    /member=Update/ { if (n++) print entry, p, v, u; entry = ""; p = "-"; v = "-"; u = "-" }
    /string "application:/ { gsub(/"/, "", $2); entry = $2 }
    /string "progress"$/ { key = "p" } /string "progress-visible"/ { key = "v" } /string "urgent"/ { key = "u" }
    /variant/ { if (key == "p") p = $3; else if (key == "v") v = $3; else if (key == "u") u = $3; key = "" }
    END { if (n) print entry, p, v, u }' "$work/signals-$1"
}

entry=application://com.velmor.fdu.desktop
grep -q "^Exec=fdu$" "$(dirname "$0")/../../packaging/com.velmor.fdu.desktop" || fail "desktop file not found"

# Three printers, the second never switches: 3 steps of 3 rows, urgent from its failure on.
run no-switch >"$work/no-switch"
cat "$work/no-switch"
expected="$entry 0 true false
$entry 0.111111 true false
$entry 0.222222 true true
$entry 0.333333 true true
$entry 0.444444 true true
$entry 0.555556 true true
$entry 0.666667 true true
$entry 0.777778 true true
$entry 0.888889 true true
$entry 1 true true
$entry - false true
$entry - false false"
[ "$(awk '{ if ($2 != "-") $2 = sprintf("%.6g", $2); print }' "$work/no-switch")" = "$expected" ] ||
  fail "no-switch: the signals are not the run's progress"

# All goes well: never urgent, the bar goes at the end.
run all-good >"$work/all-good"
grep -q " true true" "$work/all-good" && fail "all-good: marked urgent"
[ "$(tail -2 "$work/all-good" | head -1)" = "$entry - false false" ] || fail "all-good: the bar stays"
[ "$(grep -c " true false" "$work/all-good")" = 10 ] || fail "all-good: not ten steps"

# No session bus: nothing said, the run as ever.
DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus FDU_DEMO_AUTORUN=1 FDU_DEMO_SCREENSHOTS=$work \
  QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work timeout 120 "$demo" >"$work/demo.log" 2>"$work/demo.err" ||
  fail "without a bus the demo failed"
grep -qi "dbus\|d-bus" "$work/demo.err" && fail "without a bus: $(cat "$work/demo.err")"
grep -q "result: \[3/3\]" "$work/demo.log" || fail "without a bus the run did not end well"
echo "launcher entry: passed"
