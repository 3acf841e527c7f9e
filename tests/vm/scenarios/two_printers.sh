# Two printers of the product, both updated by the utility: each switches to flash mode, comes
# back as "HP reflash" with its serial number, receives the carried image whole, stores it and
# leaves the bus. The utility is started before the printers are plugged in, so the roster
# fills through the kernel's uevents.
# printers: 2
# guest timeout: 400
source "$VM_LIB"

make_printer 0 VMSN0001
make_printer 1 VMSN0002
watch_nodes & watcher=$!
start_driver --printers 2
sleep 2
start_emulator 0 VMSN0001 "${expect_image[@]}" --store-ms 1500
start_emulator 1 VMSN0002 "${expect_image[@]}" --store-ms 1500

check "driver exits cleanly" wait_driver
updated_sequence="StrRes_StatusInIdleMode,StrRes_StatusSettingFlashMode,StrRes_StatusInFlashMode,StrRes_StatusSendingFhx,StrRes_StatusStoringAndUpdating,StrRes_StatusUpdateCompleted"
check "roster lists both printers" driver_printed '\] roster 1 .*\[SN#:VMSN000[12]\]$'
for row in 0 1; do
  check_eq "row $row: every status of an update, in order" "$updated_sequence" "$(row_sequence $row)"
done
check_eq "rows in roster order" "VMSN0001 VMSN0002" "$(final_serial 0) $(final_serial 1)"
check_eq "result dialog: all updated" "total=2 updated=2 key=StrRes_AllUpdated" "$(result_line)"
check_driver_end

for i in 0 1; do
  check_eq "printer $i got both commands" "ds2.set 79744, 1;|udw.srec_download;" "$(report_value $i commands)"
  check_eq "printer $i: no stray bytes in idle mode" 0 "$(report_value $i stray_bytes)"
  check_eq "printer $i received the carried image whole" 1 "$(report_value $i image_ok)"
  check_eq "printer $i: nothing after the image" 0 "$(report_value $i extra_bytes)"
  check_eq "printer $i stored and switched off" off "$(report_value $i mode)"
done

kill $watcher
stop_emulators
dump_driver
dump_logs
