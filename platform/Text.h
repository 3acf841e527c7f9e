#pragma once
// Conversions between the UTF-16 text of the records and the byte strings of the system.

#include <string>
#include <string_view>

namespace platform {

std::string toUtf8(std::u16string_view text);
std::u16string fromUtf8(std::string_view text);

}  // namespace platform
