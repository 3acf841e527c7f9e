# A signal cuts the image stream: the sending process is stopped and continued 25 times while it
# writes. The kernel driver's 8 KiB transfer in flight still reaches the printer, so a sender
# that writes "the rest" after a cut (dd, here as the control) sends bytes twice. Our transfer
# must end as failed at the first cut, and the printer must have received a prefix of the
# image, no byte twice. A clean run before it arrives byte for byte.
# printers: 1
# guest timeout: 300
source "$VM_LIB"

make_printer 0 VMSN0001
# A flash-mode sink that ends an image at a pause in the data, so a stream longer than the image
# shows whole, and checks every byte against the carried image at its offset.
start_emulator 0 VMSN0001 --sink --end-by-idle --image-idle-ms 1500 --compare "$VM_IMAGE" "${expect_image[@]}"
check "flash-mode printer appears" wait_for 20 test -c /dev/usb/lp0
wait_for 10 "$bin/vm_usblp_check" id /dev/usb/lp0
cp "$VM_IMAGE" /dev/shm/image

image_count_is_at_least() { [ "$(report_value 0 images)" -ge "$1" ]; }
receiving() { [ "$(report_value 0 image_in_progress)" -gt 0 ]; }

# stop_continue PID: up to 25 stop/continue cycles while the process lives; prints how many ran.
stop_continue() {
  local pid=$1 n=0
  while [ "$n" -lt 25 ] && kill -0 "$pid" 2>/dev/null; do
    kill -STOP "$pid" 2>/dev/null || break
    sleep 0.02
    kill -CONT "$pid" 2>/dev/null
    n=$((n + 1))
    sleep 0.03
  done
  kill -CONT "$pid" 2>/dev/null
  echo "$n"
}

# 1. Clean: byte for byte.
"$bin/vm_transfer_probe" send-image > clean.txt 2>&1
clean_status=$?
check "clean run: image sent" test "$clean_status" -eq 0
check "clean run: the printer has the whole image" wait_for 30 image_count_is_at_least 1
check_eq "clean run: bytes received" "$VM_IMAGE_BYTES" "$(report_value 0 image_received)"
check_eq "clean run: SHA-256 equal" "$VM_IMAGE_SHA256" "$(report_value 0 image_sha256)"
echo "MEASURE clean: $(cat clean.txt) received=$(report_value 0 image_received) sha256_equal=$(report_value 0 image_ok)"

# 2. Control: dd resumes after each cut, and the printer gets bytes twice.
dd if=/dev/shm/image of=/dev/usb/lp0 bs=81920 2> dd.txt & dd_pid=$!
wait_for 20 receiving
dd_cycles=$(stop_continue $dd_pid)
wait $dd_pid; dd_status=$?
wait_for 30 image_count_is_at_least 2
dd_received=$(report_value 0 image_received)
dd_prefix=$(report_value 0 image_prefix)
note "dd: exit $dd_status, $dd_cycles cycles, $(tail -1 dd.txt)"
echo "MEASURE dd: cycles=$dd_cycles exit=$dd_status received=$dd_received duplicated=$((dd_received - VM_IMAGE_BYTES)) (= $(( (dd_received - VM_IMAGE_BYTES) / 8192 )) x 8192 + $(( (dd_received - VM_IMAGE_BYTES) % 8192 ))) prefix_intact_for=$dd_prefix sha256_equal=$(report_value 0 image_ok)"
check "control: the cuts reached dd's writes (it sent bytes twice)" test "$dd_received" -gt "$VM_IMAGE_BYTES"

# 3. Ours: the first cut ends the transfer as failed; the printer has a prefix, nothing twice.
"$bin/vm_transfer_probe" send-image > ours.txt 2> ours.log & ours_pid=$!
wait_for 20 receiving
ours_cycles=$(stop_continue $ours_pid)
wait $ours_pid; ours_status=$?
wait_for 30 image_count_is_at_least 3
ours_received=$(report_value 0 image_received)
ours_prefix=$(report_value 0 image_prefix)
echo "MEASURE ours: cycles_run_before_it_exited=$ours_cycles exit=$ours_status received=$ours_received prefix_intact_for=$ours_prefix sha256_equal=$(report_value 0 image_ok) $(cat ours.txt) $(cat ours.log)"
check "ours: the transfer failed" test "$ours_status" -eq 1
check "ours: failure reported, not success" grep -q 'transfer failed: ' ours.log
check "ours: the printer got less than the image" test "$ours_received" -lt "$VM_IMAGE_BYTES"
check_eq "ours: what the printer got is a prefix of the image, no byte twice" "$ours_received" "$ours_prefix"

stop_emulators
dump_logs
