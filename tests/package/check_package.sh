#!/usr/bin/env bash
# Builds the .deb with CPack and checks it as a packager would.
set -euo pipefail
build=$1
work=$build/package-check
rm -rf "$work"
mkdir -p "$work"

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"; echo "FAIL: cpack could not build the package"; exit 1; }
deb=$(ls "$work"/*.deb)
echo "package: $(basename "$deb") ($(du -h "$deb" | cut -f1))"

fail=0
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/fdu \
         ./usr/share/applications/com.velmor.fdu.desktop \
         ./usr/share/icons/hicolor/scalable/apps/com.velmor.fdu.svg \
         ./usr/share/metainfo/com.velmor.fdu.metainfo.xml \
         ./usr/lib/udev/rules.d/70-fdu-usb-printers.rules; do
  if grep -q " $f\$" <<<"$contents"; then echo "ok: $f"; else echo "FAIL: $f missing"; fail=1; fi
done

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for d in libqt6widgets6 libqt6svg6 fonts-open-sans; do
  grep -q "$d" <<<"$depends" || { echo "FAIL: $d not declared"; fail=1; }
done

root=$work/root
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/com.velmor.fdu.desktop" && echo "ok: desktop entry valid" || fail=1
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/com.velmor.fdu.metainfo.xml" \
  && echo "ok: metainfo valid" || fail=1
grep -q 'TAG+="uaccess"' "$root/usr/lib/udev/rules.d/70-fdu-usb-printers.rules" || { echo "FAIL: no uaccess"; fail=1; }

# Runnable from the scratch root: every library resolves, and the window comes up and stays
# until it is stopped.
if ldd "$root/usr/bin/fdu" | grep -q "not found"; then
  ldd "$root/usr/bin/fdu"; echo "FAIL: unresolved libraries"; fail=1
fi
set +e
QT_QPA_PLATFORM=offscreen timeout 5 "$root/usr/bin/fdu" >"$work/run.log" 2>&1
rc=$?
set -e
if [ $rc -eq 124 ]; then
  echo "ok: fdu from the scratch root started and kept running"
else
  cat "$work/run.log"; echo "FAIL: fdu from the scratch root ended with $rc"; fail=1
fi

exit $fail
