# usblp not loaded, and the printer is pulled out while the image goes to it through usbfs: as
# with usblp, the transfer fails with the system's description in a message, the row says the
# transfer failed and then that the printer is not found, and none is counted as updated.
# printers: 1
# guest timeout: 200
source "$VM_LIB"

rmmod usblp
make_printer 0 VMSN0001
start_emulator 0 VMSN0001 "${expect_image[@]}" --unplug-after 20000000
start_driver --printers 1

check "driver exits cleanly" wait_driver
check_eq "row: transfer failed, then printer not found" \
  "StrRes_StatusInIdleMode,StrRes_StatusSettingFlashMode,StrRes_StatusInFlashMode,StrRes_StatusSendingFhx,StrRes_StatusFlashingTimeout,StrRes_StatusPrinterNotFound" \
  "$(row_sequence 0)"
check "the failure's description shown as a message" driver_printed '\] message type=1 total=0 updated=0 key=\? text=.+'
check_eq "result dialog: none updated" "total=1 updated=0 key=StrRes_SomeUpdated" "$(result_line)"
check_driver_end

check_eq "printer was pulled out mid-transfer" unplugged "$(report_value 0 mode)"
bytes=$(report_value 0 image_bytes)
check "printer got part of the image, not all" test "$bytes" -ge 20000000 -a "$bytes" -lt "$VM_IMAGE_BYTES"

stop_emulators
dump_driver
dump_logs
