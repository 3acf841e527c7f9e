/*
 * Gives the other printer-link code one way to read the current device path from its fixed global
 * array, open that path, and report caught exceptions. openCurrentDevice is the shared entry
 * point, and every command, read and ID query goes through it.
 */
#include "printer_link/DeviceAccess.h"

#include "platform/ErrorBox.h"
#include "platform/Text.h"
#include "printer_link/PrinterLink.h"

namespace printer_link_detail {

std::size_t boundedLength(const char16_t* text, std::size_t capacity)
{
    if (!text)
        return 0;
    std::size_t length = 0;
    while (length < capacity && text[length] != u'\0')
        ++length;
    return length;
}

std::u16string_view currentDevicePath()
{
    // The view points into the global array itself, so it changes when Lib_SetUSBDeviceFilePath
    // rewrites the array.
    return {gUSBDeviceFilePath, boundedLength(gUSBDeviceFilePath, kTextLength)};
}

std::unique_ptr<platform::Device> openCurrentDevice(platform::IoResult* error)
{
    const std::u16string_view path = currentDevicePath();
    if (path.empty()) {
        if (error)
            *error = platform::failure(platform::DeviceStatus::Failed, 0, "No current device.");
        return nullptr;
    }
    // A signal may cut the open short; that says nothing about the printer, so ask again.
    constexpr int kAttempts = 5;
    platform::IoResult why;
    // Only Interrupted earns another try, up to five opens in all; any other failure ends the loop
    // at once.
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        why = platform::IoResult{};
        auto device = platform::deviceBus().open(path, platform::OpenMode::SharedReadWrite, &why);
        if (device)
            return device;
        if (why.status != platform::DeviceStatus::Interrupted)
            break;
    }
    // A null device with no failure recorded still reaches the caller as Failed, never as success.
    if (why.ok())
        why = platform::failure(platform::DeviceStatus::Failed, 0, "The device could not be opened.");
    if (error)
        *error = why;
    return nullptr;
}

void reportException(const std::exception& exception)
{
    platform::showErrorBox(platform::fromUtf8(exception.what()), u"FDU App");
}

}  // namespace printer_link_detail
