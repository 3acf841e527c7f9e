#pragma once
// Helpers shared by the three parts of the printer link; not part of its interface.

#include <cstddef>
#include <exception>
#include <memory>
#include <string_view>

#include "platform/Device.h"

namespace printer_link_detail {

// Length of a zero-terminated text held in a fixed array: never looks past capacity, and a
// text without a terminator inside the array counts as capacity characters.
std::size_t boundedLength(const char16_t* text, std::size_t capacity);

// The current device path as the device layer takes it.
std::u16string_view currentDevicePath();

// Opens the current device path for shared read and write; nullptr when it cannot be opened
// (an empty path included). error, when given, says why.
std::unique_ptr<platform::Device> openCurrentDevice(platform::IoResult* error = nullptr);

// Shows a caught exception's text in the "FDU App" error box.
void reportException(const std::exception& exception);

}  // namespace printer_link_detail
