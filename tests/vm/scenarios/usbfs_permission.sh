# The utility run by a user who may not open the printer (no udev here, so the nodes are
# root's alone): nothing is listed, the window says a printer is there that this user may not
# open, and the printer receives nothing.
# printers: 1
# guest timeout: 200
source "$VM_LIB"

make_printer 0 VMSN0001
start_emulator 0 VMSN0001 "${expect_image[@]}"
check "usblp takes the printer" wait_for 30 driver_is VMSN0001 usblp
lp=/dev/usb/$(node_of_serial VMSN0001)
check "the printer's nodes are closed to other users" bash -c "[ \$(stat -c %a '$lp') = 600 ]"
mkdir -p user-home user-runtime && chmod 0700 user-runtime && chown nobody user-home user-runtime
HOME=$VM_RESULTS/user-home XDG_RUNTIME_DIR=$VM_RESULTS/user-runtime \
  setpriv --reuid=nobody --regid=nogroup --clear-groups \
  "$VM_BUILD/tests/vm/fdu_vm_driver" --until-notice > driver.txt 2> driver.log
check_eq "driver ends cleanly" 0 "$?"
check "the window says this user may not open a printer" driver_printed '\] notice StrRes_PrinterNoPermission '
check "nothing is listed" driver_printed 'roster_count=0$'
check "no stock error box" bash -c "! grep -q '\] errorbox ' '$VM_RESULTS/driver.txt'"
check_eq "the printer received nothing" "" "$(report_value 0 commands)"
check_eq "the printer: no stray bytes" 0 "$(report_value 0 stray_bytes)"

stop_emulators
dump_driver
dump_logs
