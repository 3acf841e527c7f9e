# Both ways in one run: the first printer is idle on usblp, and in flash mode another program
# detaches usblp from it before the image is sent (usbfs takes the image); the second printer
# has been detached from usblp before the run (usbfs takes the commands) and comes back in flash
# mode on usblp (usblp takes the image).
# printers: 2
# guest timeout: 400
source "$VM_LIB"

make_printer 0 VMSN0001
make_printer 1 VMSN0002
watch_nodes & watcher=$!
watch_drivers & drivers=$!
start_emulator 0 VMSN0001 "${expect_image[@]}" --store-ms 1500
start_emulator 1 VMSN0002 "${expect_image[@]}" --store-ms 1500
both_on_usblp() { driver_is VMSN0001 usblp && driver_is VMSN0002 usblp; }
check "usblp takes both printers" wait_for 30 both_on_usblp
"$bin/vm_usbfs_holder" detach "$(usbfs_node_of_serial VMSN0002)" 0 > holder.txt 2>&1
check_eq "the second printer is free of usblp" "" "$(driver_of_serial VMSN0002)"
# The first printer comes back in flash mode while the run switches the second and pauses 3 s
# before it looks for flash-mode printers: the detach is over long before its image goes out.
detach_when_flash VMSN0001 > detacher.txt 2>&1 & detacher=$!

start_driver --printers 2
check "driver exits cleanly" wait_driver
for row in 0 1; do
  check_eq "row $row: every status of an update, in order" "$updated_sequence" "$(row_sequence $row)"
done
check_eq "result dialog: all updated" "total=2 updated=2 key=StrRes_AllUpdated" "$(result_line)"
check_driver_end
for i in 0 1; do check_printer_updated $i; done
check "first printer was on usblp in idle mode" drivers_logged 'VMSN0001:a4a8:usblp '
check "first printer's flash-mode device was left to usbfs" grep -q detached detacher.txt
check "second printer came back to usblp in flash mode" drivers_logged 'VMSN0002:a4a9:usblp '

kill $watcher $drivers $detacher 2>/dev/null
stop_emulators
dump_driver
dump_logs
