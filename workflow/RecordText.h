#pragma once
// Reading the fixed-size wide texts of the printer records.

#include <algorithm>
#include <string_view>

#include "printer_link/PrinterLink.h"

// The text up to its terminator, and never past the end of its array, even when a record was
// filled to the last character without one.
inline std::u16string_view recordText(const char16_t (&text)[kTextLength])
{
    const char16_t* end = std::find(std::begin(text), std::end(text), u'\0');
    return std::u16string_view(text, static_cast<std::size_t>(end - text));
}
