#pragma once
// The check of the carried firmware package, made from its file name and the product name
// alone: a signed package (".fhx", "secure_signed") whose name holds the product's firmware
// prefix. Plain functions; no window needed.

#include <cstdint>

// Result codes of Lib_FlashFileValidityCheck.
inline constexpr std::int32_t kFhxNameMissing = 0;
inline constexpr std::int32_t kFhxValid = 1;
inline constexpr std::int32_t kFhxMismatch = 2;
inline constexpr std::int32_t kFhxUnsigned = 3;
inline constexpr std::int32_t kFhxInvalidExtension = 4;
inline constexpr std::int32_t kFhxUnsupportedProduct = 5;

// The caller's buffer for the build number, in wide characters, terminator included.
inline constexpr std::int32_t kFWBuildStrSize = 50;

// Checks the package name against the product name and, on success (1), writes the firmware
// build number, zero-terminated, into pFWBuildStrW. The buffer is written only on success and
// never beyond FWBuildStrSize characters: a longer build number is cut to fit. Either name may
// be null, which shows the "FDU App" error box and gives 0.
std::int32_t Lib_FlashFileValidityCheck(const char16_t* pProductNameStrW, const char16_t* pFhxFileNameStrW,
                                        char16_t* pFWBuildStrW, std::int32_t FWBuildStrSize);
