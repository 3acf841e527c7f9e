# Another program detached usblp from the printer and exited, as the print system's USB backend
# leaves one: no lp node, nobody holds the interface. The printer is found and switched through
# usbfs; it comes back in flash mode, usblp takes it again, and the image goes through usblp.
# printers: 1
# guest timeout: 300
source "$VM_LIB"

make_printer 0 VMSN0001
watch_nodes & watcher=$!
watch_drivers & drivers=$!
start_emulator 0 VMSN0001 "${expect_image[@]}" --store-ms 1500
check "usblp takes the printer" wait_for 30 driver_is VMSN0001 usblp
"$bin/vm_usbfs_holder" detach "$(usbfs_node_of_serial VMSN0001)" 0 > holder.txt 2>&1
check "another program detached usblp and left" grep -q detached holder.txt
check "no lp node is left" wait_for 5 bash -c "! ls /sys/class/usbmisc/ | grep -q lp"
check_eq "nobody holds the interface" "" "$(driver_of_serial VMSN0001)"

start_driver --printers 1
check "driver exits cleanly" wait_driver
check_eq "row 0: every status of an update, in order" "$updated_sequence" "$(row_sequence 0)"
check_eq "result dialog: all updated" "total=1 updated=1 key=StrRes_AllUpdated" "$(result_line)"
check_driver_end
check_printer_updated 0
check "flash-mode device came back to usblp" drivers_logged 'VMSN0001:a4a9:usblp '

kill $watcher $drivers
stop_emulators
dump_driver
dump_logs
