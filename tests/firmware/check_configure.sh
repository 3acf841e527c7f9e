#!/usr/bin/env bash
# Configures the project as vendors do, in scratch build folders:
#   - a product and package name holding a quote and a backslash reach the program unchanged;
#   - another product's names without its image are refused at configure time;
#   - a build without an image warns that it carries the sample.
#   check_configure.sh SOURCE_DIR SCRATCH_DIR CXX
set -euo pipefail
src=$1
work=$2
cxx=$3
rm -rf "$work"
mkdir -p "$work"
fail=0

image=$work/image.fhx
printf 'S0 a vendor image for the configure test\n' >"$image"
product='ORVANTIS "KVA3304" C:\new\'
fhx='io_tarvin_dist_pp1_016.2400A_"quoted"\_secure_signed.fhx'
common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DFDU_BUILD_TESTS=OFF)

if cmake -S "$src" -B "$work/vendor" "${common[@]}" -DFDU_PRODUCT_NAME="$product" -DFDU_FHX_FILE_NAME="$fhx" \
     -DFDU_FIRMWARE_IMAGE="$image" >"$work/vendor.log" 2>&1 &&
   cmake --build "$work/vendor" --target fdu_build_constants >>"$work/vendor.log" 2>&1; then
  cat >"$work/print.cpp" <<'CPP'
#include <cstdio>
#include <string>
#include "firmware/BuildConstants.h"
static void print(const char16_t* s)
{
    std::string out;
    for (; *s; ++s)
        out += *s < 0x80 ? static_cast<char>(*s) : '?';
    std::printf("%s\n", out.c_str());
}
int main()
{
    print(build::productName());
    print(build::fhxFileName());
    std::printf("%d\n", build::carriesSampleImage() ? 1 : 0);
}
CPP
  "$cxx" -std=c++20 -I "$src" "$work/print.cpp" "$work/vendor/firmware/libfdu_build_constants.a" -o "$work/print"
  expected=$(printf '%s\n%s\n0' "$product" "$fhx")
  if [ "$("$work/print")" == "$expected" ]; then
    echo "ok: names with a quote and a backslash reach the program as given"
  else
    echo "FAIL: the program holds"; "$work/print"; echo "instead of"; echo "$expected"; fail=1
  fi
  if grep -q "carries the generated SAMPLE image" "$work/vendor.log"; then
    echo "FAIL: a build with its image warned about the sample"; fail=1
  fi
else
  cat "$work/vendor.log"; echo "FAIL: a vendor's configure with a quote and a backslash failed"; fail=1
fi

if cmake -S "$src" -B "$work/no-image" "${common[@]}" -DFDU_PRODUCT_NAME="ORVANTIS KVA3304" \
     >"$work/no-image.log" 2>&1; then
  echo "FAIL: another product's build without its image configured"; fail=1
elif grep -q "FDU_FIRMWARE_IMAGE is" "$work/no-image.log"; then
  echo "ok: another product's build without its image is refused"
else
  cat "$work/no-image.log"; echo "FAIL: refused without saying why"; fail=1
fi

if cmake -S "$src" -B "$work/sample" "${common[@]}" >"$work/sample.log" 2>&1 &&
   grep -q "CMake Warning" "$work/sample.log" && grep -q "carries the generated SAMPLE image" "$work/sample.log"; then
  echo "ok: a build without an image warns that it carries the sample"
else
  cat "$work/sample.log"; echo "FAIL: no warning for the sample build"; fail=1
fi

rm -rf "$work"
exit $fail
