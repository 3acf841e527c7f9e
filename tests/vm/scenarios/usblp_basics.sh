# The kernel's printer driver and our emulated printer, without the utility: the device ID
# through the driver's ioctl, the driver's exclusive open, the envelopes, the reply, the switch
# to flash mode under the same node name (and our device layer's paths across it), the image
# arriving intact, and the printer leaving once it has stored it.
# printers: 1
# guest timeout: 150
source "$VM_LIB"

make_printer 0 VMSN0001
start_emulator 0 VMSN0001 "${expect_image[@]}" --store-ms 1000
watch_nodes & watcher=$!

check "idle node appears" wait_for 20 test -c /dev/usb/lp0
wait_for 5 "$bin/vm_usblp_check" id /dev/usb/lp0
id=$("$bin/vm_usblp_check" id /dev/usb/lp0)
note "idle device ID: $id"
check_eq "idle device ID whole, prefix stripped" \
  "MFG:ORVANTIS;MDL:KVA3303;CMD:PJL,PCL3GUI;CLS:PRINTER;SN:VMSN0001;S:0380000000000000000000;" "$id"

"$bin/vm_transfer_probe" list > list-idle.txt 2>&1
cat list-idle.txt
check "our bus lists the idle printer with its ID" \
  grep -q '^printer node=lp0 path=usb:.* id=MFG:ORVANTIS;MDL:KVA3303;.*SN:VMSN0001;' list-idle.txt

# The driver's open is exclusive: a second open fails with EBUSY while one holds the node.
"$bin/vm_usblp_check" hold /dev/usb/lp0 4 > hold.txt & holder=$!
wait_for 5 grep -q holding hold.txt
"$bin/vm_usblp_check" id /dev/usb/lp0 > /dev/null 2> busy.txt
cat busy.txt
check "second open is refused as busy" grep -q 'Device or resource busy' busy.txt
wait $holder

"$bin/vm_transfer_probe" stale-path > stale.txt 2>&1 & prober=$!
wait_for 30 grep -q '^old node=' stale.txt
"$bin/vm_usblp_check" ask /dev/usb/lp0 'ds2.set 79744, 1;' 1500 > ask.txt
note "first command: $(paste -sd' ' ask.txt)"
check_eq "first envelope written whole" 75 "$(sed -n 1p ask.txt)"
check_eq "reply to the first command" "@PJL ECHO ds2 ok" "$(sed -n 2p ask.txt)"
check_eq "second envelope written whole" 76 "$("$bin/vm_usblp_check" send /dev/usb/lp0 'udw.srec_download;')"

check "printer back in flash mode" wait_for 10 node_has_product lp0 a4a9
wait_for 5 "$bin/vm_usblp_check" id /dev/usb/lp0
id=$("$bin/vm_usblp_check" id /dev/usb/lp0)
note "flash device ID: $id"
check_eq "flash device ID" "MFG:HP;MDL:reflash;CMD:PJL;CLS:PRINTER;SN:VMSN0001;S:0380000000000000000000;" "$id"
wait $prober
cat stale.txt
check "same node name after the switch" grep -q '^new_path_opens=1 same_node=1' stale.txt
check "the idle path never opens the flash-mode printer" grep -q '^old_path_opens=0' stale.txt

check_eq "emulator saw both commands in order" "ds2.set 79744, 1;|udw.srec_download;" "$(report_value 0 commands)"
check_eq "no bytes outside envelopes" 0 "$(report_value 0 stray_bytes)"

out=$("$bin/vm_usblp_check" write "$VM_IMAGE" /dev/usb/lp0 81920)
note "raw write: $out"
check "image received whole and unchanged" wait_for 10 grep -qx 'image_ok=1' printer-0.txt
check "printer leaves the bus after storing" wait_for 10 grep -qx 'mode=off' printer-0.txt
check "node gone after storing" wait_for 5 test ! -e /dev/usb/lp0

kill $watcher
stop_emulators
dump_logs
