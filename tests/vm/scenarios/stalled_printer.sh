# A printer that stops taking data in the middle of the image: the kernel driver's write would
# wait for ever. Ours fails at the stall limit (5 s here, set for the probe alone), and the next
# printer still gets its image, byte for byte.
# printers: 2
# guest timeout: 300
source "$VM_LIB"

limit_ms=5000
make_printer 0 VMSN0001
make_printer 1 VMSN0002
start_emulator 0 VMSN0001 --sink --stop-reading-after 8000000 --compare "$VM_IMAGE" "${expect_image[@]}"
start_emulator 1 VMSN0002 --sink --compare "$VM_IMAGE" "${expect_image[@]}"
check "two flash-mode printers appear" wait_for 20 test -c /dev/usb/lp0 -a -c /dev/usb/lp1
wait_for 10 "$bin/vm_usblp_check" id /dev/usb/lp0
wait_for 10 "$bin/vm_usblp_check" id /dev/usb/lp1

FDU_VM_WRITE_STALL_LIMIT_MS=$limit_ms "$bin/vm_transfer_probe" send-each > each.txt 2>&1
check "the probe sent to every printer and ended" test $? -eq 0
cat each.txt

field() { sed -n "s/^printer serial=$1 .*$2=\([^ ]*\).*/\1/p" each.txt | head -1; }
check_eq "the stalled printer comes first" VMSN0001 "$(sed -n 's/^printer serial=\([^ ]*\) .*/\1/p' each.txt | head -1)"
check_eq "stalled printer: transfer failed" 0 "$(field VMSN0001 result)"
check "stalled printer: the message says it took no data" grep -q '^printer serial=VMSN0001 .*message=The printer took no data for 5 seconds' each.txt
check_eq "stalled printer: it stopped reading" 1 "$(report_value 0 stopped_reading)"
stopped=$(report_value 0 stopped_reading_at_ms)
gave_up=$(field VMSN0001 end_ms)
waited=$((gave_up - stopped))
echo "MEASURE stall: limit_ms=$limit_ms stopped_reading_at=$stopped gave_up_at=$gave_up waited_ms=$waited received=$(report_value 0 image_in_progress) prefix_intact_for=$(report_value 0 image_prefix) transfer_seconds=$(field VMSN0001 seconds)"
check "stalled printer: given up at the limit, not before" test "$waited" -ge "$limit_ms"
check "stalled printer: given up soon after the limit" test "$waited" -lt $((limit_ms + 3000))
check_eq "next printer: transfer succeeded" 1 "$(field VMSN0002 result)"
image_done() { [ "$(report_value 1 images)" -ge 1 ]; }
wait_for 30 image_done
check_eq "next printer: SHA-256 equal" "$VM_IMAGE_SHA256" "$(report_value 1 image_sha256)"
check_eq "next printer: bytes received" "$VM_IMAGE_BYTES" "$(report_value 1 image_received)"
echo "MEASURE next: seconds=$(field VMSN0002 seconds) received=$(report_value 1 image_received) sha256_equal=$(report_value 1 image_ok)"

stop_emulators
dump_logs
