# Another program holds the first printer's interface through usbfs for the whole run (an
# IPP-over-USB service, the print system mid-job), beside a free printer: the held one gets
# nothing from us and the window says it is held; the free one is updated; what the holder sent
# arrives intact.
# printers: 2
# guest timeout: 400
source "$VM_LIB"

make_printer 0 VMSN0001
make_printer 1 VMSN0002
watch_nodes & watcher=$!
watch_drivers & drivers=$!
start_emulator 0 VMSN0001 "${expect_image[@]}"
start_emulator 1 VMSN0002 "${expect_image[@]}" --store-ms 1500
check "usblp takes both printers" wait_for 30 bash -c "[ \$(ls /sys/class/usbmisc | grep -c lp) = 2 ]"
"$bin/vm_usbfs_holder" hold "$(usbfs_node_of_serial VMSN0001)" 0 300 "holder.job;" > holder.txt 2>&1 & holder=$!
check "another program holds the first printer through usbfs" wait_for 10 grep -q holding holder.txt
check_eq "its interface is claimed through usbfs" usbfs "$(driver_of_serial VMSN0001)"

start_driver --printers 1
check "driver exits cleanly" wait_driver
check "the window says a printer is held by another program" driver_printed '\] notice StrRes_PrinterHeld .*vm_usbfs_holder'
check "roster lists only the free printer" bash -c "! grep -q '\] roster .*VMSN0001' '$VM_RESULTS/driver.txt'"
check_eq "free printer updated" "VMSN0002 StrRes_StatusUpdateCompleted" "$(final_serial 0) $(final_key 0)"
check_eq "result dialog: one of one" "total=1 updated=1 key=StrRes_AllUpdated" "$(result_line)"
check_driver_end

check_eq "held printer received the holder's job and nothing of ours" "holder.job;" "$(report_value 0 commands)"
check_eq "held printer: no stray bytes" 0 "$(report_value 0 stray_bytes)"
check_eq "held printer received no image bytes" 0 "$(report_value 0 image_bytes)"
check_eq "held printer still in idle mode" idle "$(report_value 0 mode)"
check "the holder still holds the printer" kill -0 $holder
check_eq "still through usbfs" usbfs "$(driver_of_serial VMSN0001)"
check_printer_updated 1

kill $holder $watcher $drivers
stop_emulators
dump_driver
dump_logs
