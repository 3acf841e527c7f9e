# The kernel printer driver is not loaded at all (blacklisted, say): two printers of the product
# are found, switched and updated through usbfs, their flash-mode devices included.
# printers: 2
# guest timeout: 400
source "$VM_LIB"

rmmod usblp
check "usblp is not loaded" bash -c "! grep -q '^usblp ' /proc/modules"
make_printer 0 VMSN0001
make_printer 1 VMSN0002
watch_nodes & watcher=$!
watch_drivers & drivers=$!
start_driver --printers 2
check "the utility is up before the printers are plugged in" wait_for 60 driver_printed 'driver: watching the roster'
start_emulator 0 VMSN0001 "${expect_image[@]}" --store-ms 1500
start_emulator 1 VMSN0002 "${expect_image[@]}" --store-ms 1500

check "driver exits cleanly" wait_driver
check "roster lists both printers" driver_printed '\] roster 1 .*\[SN#:VMSN000[12]\]$'
for row in 0 1; do
  check_eq "row $row: every status of an update, in order" "$updated_sequence" "$(row_sequence $row)"
done
check_eq "rows in roster order" "VMSN0001 VMSN0002" "$(final_serial 0) $(final_serial 1)"
check_eq "result dialog: all updated" "total=2 updated=2 key=StrRes_AllUpdated" "$(result_line)"
check "no held-printer notice" bash -c "! grep -q '\] notice ' '$VM_RESULTS/driver.txt'"
check_driver_end
for i in 0 1; do check_printer_updated $i; done
check "no lp node ever appeared" bash -c "! grep -q 'lp[0-9]' '$VM_RESULTS/nodes.log'"
check "flash-mode devices were there, driven by nobody but us" drivers_logged 'VMSN0001:a4a9:(usbfs)? '
check "the utility took the kernel's notices (no udevd here)" driver_printed 'device changes from the kernel'
echo "MEASURE plug_to_listed_ms=$(plug_to_listed_ms) source=kernel"

kill $watcher $drivers
stop_emulators
dump_driver
dump_logs
