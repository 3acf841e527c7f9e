# A system where udevd runs, with usblp not loaded: the utility takes its device-change notices
# from udev's monitor (after the rules), the installed rule tags the printer's usbfs node for
# the user at the seat and leaves other USB devices alone, and a printer plugged in after the
# start is listed and updated. Measures the time from the kernel having the printer on its bus
# to the window listing it.
# printers: 1
# guest timeout: 300
source "$VM_LIB"

rmmod usblp
mkdir -p /run/udev/rules.d
cp "$(dirname "$VM_LIB")/../../packaging/70-fdu-usb-printers.rules" /run/udev/rules.d/
/lib/systemd/systemd-udevd --daemon > udevd.log 2>&1
check "udevd runs" wait_for 30 test -S /run/udev/control

make_printer 0 VMSN0001
start_driver --printers 1
check "the utility is up before the printer is plugged in" wait_for 60 driver_printed 'driver: watching the roster'
check "the utility takes udev's notices" driver_printed 'device changes from udev'
start_emulator 0 VMSN0001 "${expect_image[@]}" --store-ms 1500
check "the printer is plugged in" wait_for 30 usb_device_of_serial VMSN0001
has_uaccess() { udevadm info --query=property --name="$1" 2>/dev/null | grep -q '^TAGS=.*:uaccess:'; }
node=$(usbfs_node_of_serial VMSN0001)
check "the rule gives the seat's user the printer's usbfs node" wait_for 20 has_uaccess "$node"
check "and not a USB device without a printer interface (the root hub)" bash -c "! udevadm info --query=property --name=/dev/bus/usb/001/001 | grep -q '^TAGS=.*:uaccess:'"

check "driver exits cleanly" wait_driver
check_eq "row 0: every status of an update, in order" "$updated_sequence" "$(row_sequence 0)"
check_eq "result dialog: all updated" "total=1 updated=1 key=StrRes_AllUpdated" "$(result_line)"
check_driver_end
check_printer_updated 0
echo "MEASURE plug_to_listed_ms=$(plug_to_listed_ms) source=udev"

udevadm control --exit 2>/dev/null
stop_emulators
dump_driver
dump_logs
