// Feeds arbitrary bytes as a printer's device ID through the printer link: the read, the key
// extraction, the naming pass, the selection and the status query. Any write past a field or
// buffer is caught by the sanitizers; the checks below catch a field left without its
// terminator or a value that breaks its documented range.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/ErrorBox.h"
#include "printer_link/PrinterLink.h"

namespace {

const std::uint8_t* fuzzData = nullptr;
std::size_t fuzzSize = 0;

// A printer whose device ID is the fuzz input, reported with the input's own length even when
// that is more than the buffer holds.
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
        std::memcpy(buffer, fuzzData, fuzzSize < capacity ? fuzzSize : capacity);
        platform::IoResult r;
        r.bytes = fuzzSize;
        return r;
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
    fuzzData = data;
    fuzzSize = size;

    const std::int32_t count = Lib_EnumeratePrinterClassPnPDevices(&found);
    check(count == 2 && found.DeviceCount == 2);
    for (int slot = 0; slot < kMaxPrinters; ++slot) {
        check(terminatedWithin(found.DeviceName[slot], kTextLength, kFieldLength - 1));
        check(terminatedWithin(found.SerialNumber[slot], kTextLength, kFieldLength - 1));
        check(terminatedWithin(found.DevicePath[slot], kTextLength, kTextLength - 1));
    }
    check(terminatedWithin(gPrinterDeviceID, kDeviceIdLength, kDeviceIdLength - 1));

    const std::int32_t chosen = Lib_GetSupportedPrinterDeviceInfo(found.DeviceName[0], &selected, &found);
    check(chosen == selected.DeviceCount && chosen >= 0 && chosen <= 2);
    Lib_GetSupportedPrinterDeviceInfo(u"HP reflash", &found, &found);

    // A key made of the input's first bytes, as well as the ones in use.
    char16_t key[5] = {};
    for (std::size_t i = 0; i < 4 && i < size; ++i)
        key[i] = static_cast<char16_t>(data[i]);
    char16_t value[kFieldLength];
    for (const char16_t* k : {static_cast<const char16_t*>(key), u"MFG:", u"MDL:", u"SN:", u";S:", u";"}) {
        const std::int32_t got = Lib_GetDeviceIDField(k, value);
        check(got == 0 || got == 1);
        check(terminatedWithin(value, kFieldLength, kFieldLength - 1));
        check(got == 1 || value[0] == u'\0');
    }

    const std::int32_t status = Lib_GetPrinterStatus();
    check(status >= -255 && status <= 255);
    check(terminatedWithin(gPrinterStatusName, 256, 255));
    return 0;
}
