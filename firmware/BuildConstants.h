#pragma once
// The constants fixed when the utility is built: the product it serves, the file name of the
// firmware package it carries, and what the build knows of the carried image. Set with
// -DFDU_PRODUCT_NAME=..., -DFDU_FHX_FILE_NAME=... and -DFDU_FIRMWARE_IMAGE=...

namespace build {

// "ORVANTIS KVA3303" in the default build.
const char16_t* productName();
// The carried package's file name.
const char16_t* fhxFileName();

// The SHA-256 of the carried image, as 64 lower-case hex digits, computed when the program was
// built; nullptr in a program that carries no image.
const char* carriedImageSha256();
// True when the carried image is the generated sample, which is no firmware for any printer.
bool carriesSampleImage();

// Tests use this to stand in for another build's constants.
// Passing both as nullptr restores the build's own; passing one as nullptr (and the other not)
// models a build that lacks that constant.
void setConstantsForTesting(const char16_t* productName, const char16_t* fhxFileName);

}  // namespace build
