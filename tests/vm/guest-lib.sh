# Helpers for the scenarios, sourced inside the guest (bash, chrooted into the host's root).
# Environment: VM_BUILD (the build folder), VM_IMAGE (the carried image), VM_RESULTS (the
# writable results folder, also the working folder), FDU_VM_PRINTERS (dummy_hcd ports).

set -u
bin=$VM_BUILD/tests/vm
gadgets=/sys/kernel/config/usb_gadget
t_start=$(date +%s%N)

# Emulator options that make it check the image it receives against the carried one.
expect_image=(--expect-length "$VM_IMAGE_BYTES" --expect-sha256 "$VM_IMAGE_SHA256")

note() { echo "[$(( ($(date +%s%N) - t_start) / 1000000 )) ms] $*"; }

check() {  # check NAME COMMAND...: runs the command; reports the check as passed or failed
  local name=$1; shift
  if "$@" >/dev/null 2>&1; then
    echo "CHECK PASS $name"
  else
    echo "CHECK FAIL $name: $*"
  fi
}

check_eq() {  # check_eq NAME EXPECTED ACTUAL
  if [ "$2" = "$3" ]; then
    echo "CHECK PASS $1"
  else
    echo "CHECK FAIL $1: expected '$2', got '$3'"
  fi
}

# make_printer INDEX SERIAL: one printer gadget on dummy_udc.INDEX, not yet attached. Call in
# index order: the printer function numbers its node /dev/g_printerN in order of creation.
make_printer() {
  local index=$1 serial=$2 g=$gadgets/printer$1
  mkdir "$g"
  printf '%s' 0x0525 > "$g/idVendor"
  printf '%s' 0xa4a8 > "$g/idProduct"
  mkdir -p "$g/strings/0x409"
  printf '%s' "VM Printers" > "$g/strings/0x409/manufacturer"
  printf '%s' "emulated printer" > "$g/strings/0x409/product"
  printf '%s' "$serial" > "$g/strings/0x409/serialnumber"
  mkdir "$g/functions/printer.usb0"
  printf '%s' 10 > "$g/functions/printer.usb0/q_len"
  mkdir -p "$g/configs/c.1"
  ln -s "$g/functions/printer.usb0" "$g/configs/c.1/"
}

# start_emulator INDEX SERIAL [emulator options...]: the printer's device side, in the
# background; its report goes to printer-INDEX.txt, its log to printer-INDEX.log.
emulator_pids=()
start_emulator() {
  local index=$1 serial=$2; shift 2
  "$bin/vm_printer_emulator" --gadget "$gadgets/printer$index" --udc "dummy_udc.$index" \
    --node "/dev/g_printer$index" --serial "$serial" --report "$VM_RESULTS/printer-$index.txt" "$@" \
    2> "$VM_RESULTS/printer-$index.log" &
  emulator_pids+=($!)
}

stop_emulators() {
  local pid
  for pid in "${emulator_pids[@]}"; do kill -TERM "$pid" 2>/dev/null; done
  for pid in "${emulator_pids[@]}"; do wait "$pid" 2>/dev/null; done
  emulator_pids=()
}

report_value() {  # report_value INDEX KEY: one value of a printer's report
  sed -n "s/^$2=//p" "$VM_RESULTS/printer-$1.txt" 2>/dev/null | head -1
}

wait_for() {  # wait_for SECONDS COMMAND...: polls every 50 ms until the command succeeds
  local deadline=$(( $(date +%s%N) + $1 * 1000000000 )); shift
  until "$@" >/dev/null 2>&1; do
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

node_of_serial() {  # the lp node whose USB device has this serial number, if any
  local lp
  for lp in /sys/class/usbmisc/lp*; do
    [ -e "$lp" ] || continue
    if [ "$(cat "$lp/device/../serial" 2>/dev/null)" = "$1" ]; then
      basename "$lp"
      return 0
    fi
  done
  return 1
}

product_of_node() {  # the idProduct of the USB device behind an lp node
  cat "/sys/class/usbmisc/$1/device/../idProduct" 2>/dev/null
}

node_has_product() {  # node_has_product NODE PRODUCT
  [ "$(product_of_node "$1")" = "$2" ]
}

# Logs every change of the lp nodes (node, product id, serial) to nodes.log until killed.
watch_nodes() {
  local last="" now lp
  while :; do
    now=""
    for lp in /sys/class/usbmisc/lp*; do
      [ -e "$lp" ] || continue
      now+="$(basename "$lp"):$(cat "$lp/device/../idProduct" 2>/dev/null):$(cat "$lp/device/../serial" 2>/dev/null) "
    done
    if [ "$now" != "$last" ]; then
      note "nodes: ${now:-none}" >> "$VM_RESULTS/nodes.log"
      last=$now
    fi
    sleep 0.05
  done
}

dump_logs() {
  local f
  for f in "$VM_RESULTS"/printer-*.log "$VM_RESULTS"/nodes.log "$VM_RESULTS"/drivers.log; do
    [ -f "$f" ] || continue
    echo "---- $(basename "$f")"
    cat "$f"
  done
  for f in "$VM_RESULTS"/printer-*.txt; do
    [ -f "$f" ] || continue
    echo "---- $(basename "$f")"
    cat "$f"
  done
}

# ---- the utility, driven through its window (fdu_vm_driver) ------------------------------

driver_pid=
start_driver() {  # start_driver [driver options...]: the utility, in the background
  "$VM_BUILD/tests/vm/fdu_vm_driver" "$@" > "$VM_RESULTS/driver.txt" 2> "$VM_RESULTS/driver.log" &
  driver_pid=$!
}

wait_driver() {  # waits for the utility's run to end; false when it failed or crashed
  wait "$driver_pid"
}

final_key() {  # final_key ROW: the status key a row ended with
  sed -n "s/.*\] final $1 serial=[^ ]* key=\(.*\)$/\1/p" "$VM_RESULTS/driver.txt" | tail -1
}

final_serial() {  # final_serial ROW
  sed -n "s/.*\] final $1 serial=\([^ ]*\) key=.*$/\1/p" "$VM_RESULTS/driver.txt" | tail -1
}

row_sequence() {  # row_sequence ROW: the row's status keys in order, repeats folded
  sed -n "s/.*\] row $1 \([^ ]*\).*/\1/p" "$VM_RESULTS/driver.txt" | uniq | paste -sd, -
}

result_line() {  # total=N updated=N key=KEY of the result dialog
  sed -n 's/.*\] result \(.*\)$/\1/p' "$VM_RESULTS/driver.txt" | tail -1
}

driver_printed() {  # driver_printed REGEX: whether a line of the driver's account matches
  grep -Eq "$1" "$VM_RESULTS/driver.txt"
}

# The common end of a scenario with the utility: it ran to its end, showed no stock error box,
# and let itself be closed.
check_driver_end() {
  check "the utility ran to the end of the run" driver_printed '\] run ended$'
  check "no stock error box" bash -c "! grep -q '\] errorbox ' '$VM_RESULTS/driver.txt'"
  check "CLOSE closes the window" driver_printed '\] closed=1$'
}

dump_driver() {
  echo "---- driver.txt"
  cat "$VM_RESULTS/driver.txt" 2>/dev/null
  echo "---- driver.log (tail)"
  tail -n 40 "$VM_RESULTS/driver.log" 2>/dev/null
}

# ---- printers without usblp: usbfs -------------------------------------------------------

usb_device_of_serial() {  # the sysfs folder of the USB device with this serial number
  local d
  for d in /sys/bus/usb/devices/*; do
    [ -f "$d/serial" ] || continue
    [ "$(cat "$d/serial" 2>/dev/null)" = "$1" ] && { echo "$d"; return 0; }
  done
  return 1
}

usbfs_node_of_serial() {  # /dev/bus/usb/BBB/DDD of the device with this serial number
  local d
  d=$(usb_device_of_serial "$1") || return 1
  printf '/dev/bus/usb/%03d/%03d\n' "$(cat "$d/busnum")" "$(cat "$d/devnum")"
}

driver_of_serial() {  # who holds the printer interface of that device: usblp, usbfs or nothing
  local d
  d=$(usb_device_of_serial "$1") || return 1
  basename "$(readlink "$d/$(basename "$d"):1.0/driver" 2>/dev/null)" 2>/dev/null
}

driver_is() {  # driver_is SERIAL DRIVER
  [ "$(driver_of_serial "$1")" = "$2" ]
}

# detach_when_flash SERIAL: as soon as usblp has taken the printer back in flash mode, another
# program detaches it (as the print system's backend does) and leaves; then returns.
detach_when_flash() {
  local d
  until d=$(usb_device_of_serial "$1") && [ "$(cat "$d/idProduct")" = a4a9 ] && driver_is "$1" usblp; do
    sleep 0.05
  done
  "$bin/vm_usbfs_holder" detach "$(usbfs_node_of_serial "$1")" 0
  note "detached usblp from $1 in flash mode"
}

# Every change of who holds each printer interface, to drivers.log, until killed.
watch_drivers() {
  local last="" now d
  while :; do
    now=""
    for d in /sys/bus/usb/devices/*; do
      [ -f "$d/serial" ] && [ -e "$d/$(basename "$d"):1.0" ] || continue
      now+="$(cat "$d/serial"):$(cat "$d/idProduct"):$(basename "$(readlink "$d/$(basename "$d"):1.0/driver" 2>/dev/null)" 2>/dev/null) "
    done
    if [ "$now" != "$last" ]; then
      note "drivers: ${now:-none}" >> "$VM_RESULTS/drivers.log"
      last=$now
    fi
    sleep 0.05
  done
}

drivers_logged() {  # drivers_logged REGEX: whether drivers.log ever showed it
  grep -Eq "$1" "$VM_RESULTS/drivers.log"
}

updated_sequence="StrRes_StatusInIdleMode,StrRes_StatusSettingFlashMode,StrRes_StatusInFlashMode,StrRes_StatusSendingFhx,StrRes_StatusStoringAndUpdating,StrRes_StatusUpdateCompleted"

check_printer_updated() {  # check_printer_updated INDEX: what the emulated printer received
  local i=$1
  check_eq "printer $i got both commands" "ds2.set 79744, 1;|udw.srec_download;" "$(report_value $i commands)"
  check_eq "printer $i: no stray bytes in idle mode" 0 "$(report_value $i stray_bytes)"
  check_eq "printer $i received the carried image whole" 1 "$(report_value $i image_ok)"
  check_eq "printer $i: nothing after the image" 0 "$(report_value $i extra_bytes)"
  check_eq "printer $i stored and switched off" off "$(report_value $i mode)"
}

# The time (ms, kernel log clock) of the first plug-in the kernel logged: it logs "new ... USB
# device number N" as soon as it sees a device on a port.
kernel_plug_ms() {
  dmesg | sed -n 's/^\[ *\([0-9]*\)\.\([0-9]\{3\}\)[0-9]*\] usb [0-9.-]*: new .*USB device number .*/\1\2/p' | head -1
}

first_listed_ms() {  # the time (ms, same clock) at which the roster first listed an entry
  sed -n 's/.*\] listed 0 at_ms=\([0-9]*\)$/\1/p' "$VM_RESULTS/driver.txt" | head -1
}

plug_to_listed_ms() { echo $(( $(first_listed_ms) - $(kernel_plug_ms) )); }
