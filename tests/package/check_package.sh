#!/usr/bin/env bash
# Builds the .deb with CPack and checks it as a packager would. A build that carries the
# generated sample image must not make a package at all unless a test package is asked for,
# and that one must be marked as not for installation.
set -euo pipefail
build=$1
work=$build/package-check
rm -rf "$work"
mkdir -p "$work"
config=$build/CPackConfig.cmake

fail=0
cpack_args=()
if grep -q 'set(CPACK_FDU_CARRIES_SAMPLE "ON")' "$config"; then
  sample=1
  if cpack -G DEB --config "$config" -B "$work/refused" >"$work/refused.log" 2>&1; then
    echo "FAIL: cpack made a package of a build that carries the sample image"; fail=1
  elif ! grep -q "carries the generated SAMPLE image" "$work/refused.log"; then
    cat "$work/refused.log"; echo "FAIL: cpack refused the sample build without saying why"; fail=1
  else
    echo "ok: cpack refuses a package of the sample build unless asked for a test package"
  fi
  if compgen -G "$work/refused/*.deb" >/dev/null; then echo "FAIL: a refused package was left behind"; fail=1; fi
  cpack_args=(-D CPACK_FDU_TEST_PACKAGE=ON)
else
  sample=0
fi

cpack -G DEB --config "$config" -B "$work" "${cpack_args[@]}" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"; echo "FAIL: cpack could not build the package"; exit 1; }
deb=$(ls "$work"/*.deb)
echo "package: $(basename "$deb") ($(du -h "$deb" | cut -f1))"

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

# The sample's test package says what it is wherever a package manager shows it, and depends on
# a package that no system provides, so that apt will not install it. A real build's
# package carries none of these marks.
name=$(dpkg-deb -f "$deb" Package)
version=$(dpkg-deb -f "$deb" Version)
description=$(dpkg-deb -f "$deb" Description)
summary=${description%%$'\n'*}
marks=0
[[ $name == *-sample-test ]] && marks=$((marks + 1))
[[ $version == *~sample ]] && marks=$((marks + 1))
[[ $summary == *"NOT FOR INSTALLATION"* ]] && marks=$((marks + 1))
grep -q "fdu-test-package-not-for-installation" <<<"$depends" && marks=$((marks + 1))
if [ $sample -eq 1 ] && [ $marks -ne 4 ]; then
  echo "FAIL: the sample's test package is not marked ($name $version: $summary)"; fail=1
elif [ $sample -eq 0 ] && [ $marks -ne 0 ]; then
  echo "FAIL: a real build's package carries test marks ($name $version: $summary)"; fail=1
else
  echo "ok: $name $version: $summary"
fi

root=$work/root
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/com.velmor.fdu.desktop" && echo "ok: desktop entry valid" || fail=1
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/com.velmor.fdu.metainfo.xml" \
  && echo "ok: metainfo valid" || fail=1
grep -q 'TAG+="uaccess"' "$root/usr/lib/udev/rules.d/70-fdu-usb-printers.rules" || { echo "FAIL: no uaccess"; fail=1; }

# The installed executable is stripped: no symbol table, no debug sections.
kind=$(file "$root/usr/bin/fdu")
sections=$(readelf -S "$root/usr/bin/fdu")
if grep -q ", stripped" <<<"$kind" && ! grep -q -e '\.symtab' -e '\.debug_' <<<"$sections"; then
  echo "ok: fdu is stripped ($(du -h "$root/usr/bin/fdu" | cut -f1))"
else
  echo "$kind"; echo "FAIL: fdu in the package is not stripped"; fail=1
fi

# Runnable from the scratch root: every library resolves, the carried image proves itself, and
# the window comes up and stays until it is stopped.
libraries=$(ldd "$root/usr/bin/fdu")
if grep -q "not found" <<<"$libraries"; then
  echo "$libraries"; echo "FAIL: unresolved libraries"; fail=1
fi
set +e
QT_QPA_PLATFORM=offscreen timeout 5 "$root/usr/bin/fdu" >"$work/run.log" 2>&1
rc=$?
set -e
if [ $rc -eq 124 ] && ! grep -q "image is damaged" "$work/run.log"; then
  echo "ok: fdu from the scratch root started and kept running"
else
  cat "$work/run.log"; echo "FAIL: fdu from the scratch root ended with $rc"; fail=1
fi

exit $fail
