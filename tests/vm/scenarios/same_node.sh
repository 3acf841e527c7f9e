# The printer comes back in flash mode under the node name it had in idle mode, at once: the
# utility must see that its idle-mode printer has left (the node name alone would say it is
# still there) and update it under its new attachment.
# printers: 1
# guest timeout: 300
source "$VM_LIB"

make_printer 0 VMSN0001
watch_nodes & watcher=$!
start_emulator 0 VMSN0001 "${expect_image[@]}" --reattach-ms 0 --store-ms 1000
start_driver --printers 1

check "driver exits cleanly" wait_driver
check_eq "row: every status of an update, in order" \
  "StrRes_StatusInIdleMode,StrRes_StatusSettingFlashMode,StrRes_StatusInFlashMode,StrRes_StatusSendingFhx,StrRes_StatusStoringAndUpdating,StrRes_StatusUpdateCompleted" \
  "$(row_sequence 0)"
check_eq "result dialog: all updated" "total=1 updated=1 key=StrRes_AllUpdated" "$(result_line)"
check_driver_end
check "idle mode on lp0" grep -q 'nodes: lp0:a4a8:VMSN0001' nodes.log
check "flash mode on lp0 again" grep -q 'nodes: lp0:a4a9:VMSN0001' nodes.log
check_eq "printer received the image whole" 1 "$(report_value 0 image_ok)"
check_eq "printer stored and switched off" off "$(report_value 0 mode)"

kill $watcher
stop_emulators
dump_driver
dump_logs
