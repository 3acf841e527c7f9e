// Feeds arbitrary bytes as what the printer driver's device-ID request (LPIOC_GET_DEVICE_ID)
// leaves in the zeroed buffer: the 2-byte length prefix in either byte order, counting itself or
// not, then the ID. The bytes go through the same prefix handling as a real printer's, then
// through the printer link: the read, the key extraction, the naming pass, the selection and
// the status query. Any read or write past a buffer is caught by the sanitizers; the checks below
// catch a text reaching beyond what the driver returned, a field left without its terminator or
// a value that breaks its documented range.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/ErrorBox.h"
#include "platform/usblp/UsblpBus.h"
#include "printer_link/PrinterLink.h"

namespace {

// The driver keeps at most 1023 bytes of an ID and copies them into the 1024-byte buffer that
// the usblp device zeroes before each request.
constexpr std::size_t kIoctlBufferSize = 1024;

std::array<std::uint8_t, kIoctlBufferSize> ioctlBuffer;
std::size_t idTextCalls = 0;

// A printer whose answer to the device-ID request is the fuzz input, handed on as the usblp
// device does it.
class FuzzDevice final : public platform::Device {
public:
    platform::IoResult writeSome(const std::uint8_t*, std::size_t size) override
    {
        platform::IoResult r;
        r.bytes = size;
        return r;
    }
    platform::IoResult readSome(std::uint8_t*, std::size_t) override
    {
        platform::sleep(20);
        return {};
    }
    platform::IoResult deviceId(std::uint8_t* buffer, std::size_t capacity) override
    {
        ++idTextCalls;
        return platform::placeDeviceId(platform::usblp::deviceIdText(ioctlBuffer.data(), ioctlBuffer.size()), buffer,
                                       capacity);
    }
};

class FuzzBus final : public platform::DeviceBus {
public:
    std::vector<std::u16string> printerPaths() override { return {u"fuzz:1#1", u"fuzz:1#2"}; }
    std::unique_ptr<platform::Device> open(std::u16string_view, platform::OpenMode, platform::IoResult*) override
    {
        return std::make_unique<FuzzDevice>();
    }
};

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool terminatedWithin(const char16_t* field, std::size_t capacity, std::size_t maxLength)
{
    for (std::size_t i = 0; i < capacity; ++i) {
        if (field[i] == u'\0')
            return i <= maxLength;
    }
    return false;
}

// The ID text of a buffer of exactly `size` bytes lies inside it, after the prefix, holds no
// zero byte, and ends either at the end of what the prefix allows or just before a zero byte.
void checkIdText(const std::uint8_t* raw, std::size_t size)
{
    const std::string_view text = platform::usblp::deviceIdText(raw, size);
    if (text.empty())
        return;
    const auto* first = reinterpret_cast<const std::uint8_t*>(text.data());
    check(size > 2 && first == raw + 2 && text.size() <= size - 2);
    check(text.find('\0') == std::string_view::npos);
}

FuzzBus fuzzBus;
platform::VirtualClock fuzzClock;
USBPrinterClassDeviceInfo found;
USBPrinterClassDeviceInfo selected;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    platform::setDeviceBus(&fuzzBus);
    platform::setClock(&fuzzClock);
    platform::setErrorBoxHook([](const std::u16string&, const std::u16string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The input as a buffer of its own size: the sanitizers see any look past its end.
    checkIdText(data, size);

    ioctlBuffer.fill(0);
    std::memcpy(ioctlBuffer.data(), data, std::min(size, ioctlBuffer.size()));
    checkIdText(ioctlBuffer.data(), ioctlBuffer.size());
    const std::string_view text = platform::usblp::deviceIdText(ioctlBuffer.data(), ioctlBuffer.size());

    idTextCalls = 0;
    const std::int32_t count = Lib_EnumeratePrinterClassPnPDevices(&found);
    check(count == 2 && found.DeviceCount == 2 && idTextCalls == 2);
    for (int slot = 0; slot < kMaxPrinters; ++slot) {
        check(terminatedWithin(found.DeviceName[slot], kTextLength, kFieldLength - 1));
        check(terminatedWithin(found.SerialNumber[slot], kTextLength, kFieldLength - 1));
        check(terminatedWithin(found.DevicePath[slot], kTextLength, kTextLength - 1));
    }
    check(terminatedWithin(gPrinterDeviceID, kDeviceIdLength, kDeviceIdLength - 1));

    // What the printer link kept is the driver's text, cut to the 511 characters of its raw
    // buffer, one character per byte; an ID it refused is named "unknown".
    const std::string_view kept = text.substr(0, kDeviceIdLength - 1);
    const bool readable = !kept.empty() && kept.find("MFG:") != std::string_view::npos;
    check(readable == (std::u16string_view(found.SerialNumber[0]) != u"unknown" ||
                       std::u16string_view(found.DeviceName[0]) != u"unknown"));
    if (readable) {
        const std::u16string_view id(gPrinterDeviceID);
        check(id.size() == kept.size());
        for (std::size_t i = 0; i < kept.size(); ++i)
            check(id[i] == static_cast<char16_t>(static_cast<unsigned char>(kept[i])));
    }

    const std::int32_t chosen = Lib_GetSupportedPrinterDeviceInfo(found.DeviceName[0], &selected, &found);
    check(chosen == selected.DeviceCount && chosen >= 0 && chosen <= 2);
    Lib_GetSupportedPrinterDeviceInfo(u"HP reflash", &found, &found);

    // A key made of the ID's first bytes, as well as the ones in use.
    char16_t key[5] = {};
    for (std::size_t i = 0; i < 4 && i < text.size(); ++i)
        key[i] = static_cast<char16_t>(static_cast<unsigned char>(text[i]));
    char16_t value[kFieldLength];
    for (const char16_t* k : {static_cast<const char16_t*>(key), u"MFG:", u"MDL:", u"SN:", u";S:", u";"}) {
        const std::int32_t got = Lib_GetDeviceIDField(k, value);
        check(got == 0 || got == 1);
        check(terminatedWithin(value, kFieldLength, kFieldLength - 1));
        check(got == 1 || value[0] == u'\0');
    }

    const std::int32_t status = Lib_GetPrinterStatus();
    check(status >= -255 && status <= 255);
    check(readable || status == -1);
    check(terminatedWithin(gPrinterStatusName, 256, 255));
    return 0;
}
