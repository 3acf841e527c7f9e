# One of two printers ignores the command that switches it to flash mode: the utility waits
# for it, reports that it did not reach flash mode, sends it nothing more, and still updates
# the other printer.
# printers: 2
# guest timeout: 400
source "$VM_LIB"

make_printer 0 VMSN0001
make_printer 1 VMSN0002
watch_nodes & watcher=$!
start_emulator 0 VMSN0001 "${expect_image[@]}" --refuse-switch
start_emulator 1 VMSN0002 "${expect_image[@]}" --store-ms 1500
start_driver --printers 2

check "driver exits cleanly" wait_driver
check_eq "stubborn printer: did not reach flash mode, then not found" \
  "StrRes_StatusInIdleMode,StrRes_StatusSettingFlashMode,StrRes_StatusFlashModeFail,StrRes_StatusPrinterNotConnected,StrRes_StatusPrinterNotFound" \
  "$(row_sequence 0)"
check_eq "other printer updated" StrRes_StatusUpdateCompleted "$(final_key 1)"
check_eq "result dialog: one of two" "total=2 updated=1 key=StrRes_SomeUpdated" "$(result_line)"
check_driver_end

check_eq "stubborn printer got both commands" "ds2.set 79744, 1;|udw.srec_download;" "$(report_value 0 commands)"
check_eq "stubborn printer never received image bytes" 0 "$(report_value 0 image_bytes)"
check_eq "stubborn printer still in idle mode" idle "$(report_value 0 mode)"
check_eq "other printer received the image whole" 1 "$(report_value 1 image_ok)"
check_eq "other printer stored and switched off" off "$(report_value 1 mode)"

kill $watcher
stop_emulators
dump_driver
dump_logs
