# Our image transfer through usbfs (libusb, usblp detached) against dd bs=81920 to the usblp node
# of the same emulated printer (a flash-mode sink that counts bytes). As the throughput scenario:
# timed by the printer from first byte to last, rounds alternate, the best of each counts.
# printers: 1
# guest timeout: 360
source "$VM_LIB"

make_printer 0 VMSN0001
start_emulator 0 VMSN0001 --sink --no-hash "${expect_image[@]}"
check "flash-mode sink appears" wait_for 20 test -c /dev/usb/lp0
wait_for 10 "$bin/vm_usblp_check" id /dev/usb/lp0
interface=$(basename "$(usb_device_of_serial VMSN0001)"):1.0
cp "$VM_IMAGE" /dev/shm/image

images_seen() { report_value 0 images; }
last_ms() { report_value 0 image_ms; }
image_count_is_at_least() { [ "$(images_seen)" -ge "$1" ]; }
lp_ready() { test -c /dev/usb/lp0 && "$bin/vm_usblp_check" id /dev/usb/lp0; }

dd_ms=(); ours_ms=()
n=0
send_dd() {
  wait_for 10 lp_ready
  dd if=/dev/shm/image of=/dev/usb/lp0 bs=81920 2> dd.txt || { echo "CHECK FAIL dd: $(cat dd.txt)"; return 1; }
  n=$((n + 1)); wait_for 30 image_count_is_at_least $n
  dd_ms+=("$(last_ms)")
  note "dd: $(tail -1 dd.txt); printer took it in $(last_ms) ms"
}
send_ours() {
  # Off usblp for our turn, back on it for dd's.
  "$bin/vm_usbfs_holder" detach "$(usbfs_node_of_serial VMSN0001)" 0 > /dev/null
  "$bin/vm_transfer_probe" send-image usbfs > ours.txt 2>&1 || { echo "CHECK FAIL our transfer: $(cat ours.txt)"; return 1; }
  n=$((n + 1)); wait_for 30 image_count_is_at_least $n
  ours_ms+=("$(last_ms)")
  note "ours through usbfs: $(cat ours.txt); printer took it in $(last_ms) ms"
  printf '%s' "$interface" > /sys/bus/usb/drivers/usblp/bind
}

best() { printf '%s\n' "$@" | sort -n | head -1; }
ratio() { awk -v d="$(best "${dd_ms[@]}")" -v o="$(best "${ours_ms[@]}")" 'BEGIN { printf "%.3f", d / o }'; }

for round in 1 2 3; do
  send_dd; send_ours
done
for round in 4 5 6; do
  awk -v r="$(ratio)" 'BEGIN { exit !(r < 0.97) }' || break
  send_dd; send_ours
done

check_eq "every send arrived whole" "$n" "$(report_value 0 images_ok)"
check_eq "no stray bytes after an image" 0 "$(report_value 0 extra_bytes)"
check "our sends went through usbfs" grep -q "path=usb:$interface:" ours.txt
r=$(ratio)
echo "MEASURE dd_ms=${dd_ms[*]} usbfs_ms=${ours_ms[*]} bytes=$VM_IMAGE_BYTES"
echo "MEASURE dd_mb_per_s=$(awk -v b="$VM_IMAGE_BYTES" -v t="$(best "${dd_ms[@]}")" 'BEGIN{printf "%.1f", b/t/1000}') usbfs_mb_per_s=$(awk -v b="$VM_IMAGE_BYTES" -v t="$(best "${ours_ms[@]}")" 'BEGIN{printf "%.1f", b/t/1000}')"
# A figure to read, not a verdict: emulated timing on a shared machine is too noisy to fail on.
echo "usb_transfer_vs_dd $r (usbfs against dd to usblp; goal at least 0.97)"

stop_emulators
dump_logs
