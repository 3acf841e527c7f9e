# Another program holds the first printer's node open when START is pressed (the driver's open
# is exclusive): the utility sends that printer nothing, does not count it as updated, does not
# disturb the program holding it, and updates the other printer.
# printers: 2
# guest timeout: 400
source "$VM_LIB"

make_printer 0 VMSN0001
make_printer 1 VMSN0002
watch_nodes & watcher=$!
start_emulator 0 VMSN0001 "${expect_image[@]}"
start_emulator 1 VMSN0002 "${expect_image[@]}" --store-ms 1500
mkdir -p handshake
start_driver --printers 2 --handshake "$VM_RESULTS/handshake"

check "utility lists both printers" wait_for 120 test -e handshake/ready
node=$(node_of_serial VMSN0001)
note "holding /dev/usb/$node"
"$bin/vm_usblp_check" hold "/dev/usb/$node" 300 > holder.txt 2>&1 & holder=$!
check "other program holds the node" wait_for 10 grep -q holding holder.txt
touch handshake/go

check "driver exits cleanly" wait_driver
busy_end=$(final_key 0)
note "busy printer's row ended as $busy_end: $(row_sequence 0)"
check "busy printer is not reported updated" test "$busy_end" != StrRes_StatusUpdateCompleted
check "busy printer ends as a failure the user can see" \
  grep -Eq '^(StrRes_StatusFlashModeFail|StrRes_StatusPrinterNotFound|StrRes_StatusPrinterNotConnected)$' <<< "$busy_end"
check_eq "other printer updated" StrRes_StatusUpdateCompleted "$(final_key 1)"
check_eq "result dialog: one of two" "total=2 updated=1 key=StrRes_SomeUpdated" "$(result_line)"
check_driver_end

check_eq "busy printer received no command" "" "$(report_value 0 commands)"
check_eq "busy printer received no image bytes" 0 "$(report_value 0 image_bytes)"
check_eq "busy printer still in idle mode" idle "$(report_value 0 mode)"
check "the holding program still holds the printer" kill -0 $holder
check_eq "other printer received the image whole" 1 "$(report_value 1 image_ok)"

kill $holder $watcher
stop_emulators
dump_driver
dump_logs
