#pragma once
// The constants fixed when the utility is built: the product it serves and the file name of
// the firmware package it carries. Set with -DFDU_PRODUCT_NAME=... and -DFDU_FHX_FILE_NAME=...

namespace build {

// "ORVANTIS KVA3303" in the default build.
const char16_t* productName();
// The carried package's file name.
const char16_t* fhxFileName();

// Tests use this to stand in for another build's constants.
// Passing both as nullptr restores the build's own; passing one as nullptr (and the other not)
// models a build that lacks that constant.
void setConstantsForTesting(const char16_t* productName, const char16_t* fhxFileName);

}  // namespace build
