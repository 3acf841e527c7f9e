#!/bin/sh
# The guest's init: mounts the basics, loads the modules, mounts the host's root (read-only)
# and the run's results folder over 9p, and runs the run's command chrooted into the host's
# root, where the programs we built and everything they link against are. Then powers off.
# Kernel command line: fdu.results=<host path of the results folder> fdu.printers=<n>
/bin/busybox --install -s /bin
export PATH=/bin

mount -t proc proc /proc
mount -t sysfs sysfs /sys
# This kernel does not mount devtmpfs on its own.
mount -t devtmpfs devtmpfs /dev
mount -t tmpfs tmpfs /tmp

results=
printers=1
for arg in $(cat /proc/cmdline); do
  case "$arg" in
    fdu.results=*) results=${arg#fdu.results=} ;;
    fdu.printers=*) printers=${arg#fdu.printers=} ;;
  esac
done

fail() {
  echo "guest-init: $*"
  poweroff -f
}

t0=$(cut -d' ' -f1 /proc/uptime)
while read -r m; do
  case "$m" in
    dummy_hcd) insmod "/modules/$m.ko" "num=$printers" || fail "insmod $m" ;;
    *) insmod "/modules/$m.ko" || fail "insmod $m" ;;
  esac
done < /modules/order
mount -t configfs none /sys/kernel/config || fail "configfs"

# msize and cache=loose: cache=none doubled the run time.
opts=trans=virtio,version=9p2000.L,msize=512000,cache=loose
mount -t 9p -o "$opts,ro" hostroot /host || fail "cannot mount the host root"
[ -n "$results" ] || fail "no fdu.results= on the command line"
# The guest gets a tmpfs of its own on /tmp (below). A checkout under the host's /tmp (a CI clone,
# say) would vanish under it, programs, image and results alike: keep its top folder in view.
case "$results" in
  /tmp/?*)
    top=${results#/tmp/}; top=${top%%/*}
    mkdir -p /host-tmp
    mount --bind /host/tmp /host-tmp || fail "cannot keep the host's /tmp"
    ;;
  *) top= ;;
esac

# A bare bind of /dev leaves out devpts and shm, without which ptys and POSIX shared memory fail.
mkdir -p /dev/pts /dev/shm
mount --bind /dev /host/dev
mount -t devpts devpts /host/dev/pts
mount -t tmpfs tmpfs /host/dev/shm
mount -t proc proc /host/proc
mount -t sysfs sysfs /host/sys
mount -t configfs none /host/sys/kernel/config
mount -t tmpfs tmpfs /host/tmp
if [ -n "$top" ]; then
  mkdir -p "/host/tmp/$top"
  mount --bind "/host-tmp/$top" "/host/tmp/$top" || fail "cannot show /tmp/$top in the guest"
fi
mount -t 9p -o "$opts" results "/host$results" || fail "cannot mount the results share"
mount -t tmpfs tmpfs /host/run
t1=$(cut -d' ' -f1 /proc/uptime)
echo "guest-init: kernel up at ${t0}s, modules and shares ready at ${t1}s"

chroot /host /bin/sh -c "cd '$results' && exec /bin/bash '$results/guest-command.sh'"
echo $? > "/host$results/guest-exit"
sync
echo "guest-init: done at $(cut -d' ' -f1 /proc/uptime)s"
poweroff -f
