// USB printer discovery: the enumeration, the current device path, the device-ID read and the
// naming of each found printer.

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Device.h"
#include "printer_link/DeviceAccess.h"
#include "printer_link/PrinterLink.h"

using printer_link_detail::boundedLength;
using printer_link_detail::openCurrentDevice;
using printer_link_detail::reportException;

USBPrinterClassDeviceInfo gUSBPrinterClassDeviceInfo;
PrinterInfo gFDUPrinterInfo;

char16_t gUSBDeviceFilePath[kTextLength];
std::int32_t gUSBPrinterDeviceCount;
char16_t gPrinterDeviceID[kDeviceIdLength];

namespace {

std::uint8_t rawDeviceId[kDeviceIdLength];
char16_t manufacturerValue[kFieldLength];
char16_t modelValue[kFieldLength];
char16_t serialNumberValue[kFieldLength];
char16_t composedName[kFieldLength];

constexpr char16_t kUnknown[] = u"unknown";

// Copies text into a fixed field, cut to what fits before the terminator; the rest of the
// field is zeroed so no older, longer text shows through.
void copyCut(char16_t* field, std::size_t capacity, std::u16string_view text)
{
    const std::size_t length = std::min(text.size(), capacity - 1);
    std::copy_n(text.data(), length, field);
    std::fill(field + length, field + capacity, u'\0');
}

// A path that does not fit its field whole is refused: cut short, it could name another
// device. An embedded zero would cut it the same way once it is stored as terminated text.
bool pathFits(std::u16string_view path)
{
    return !path.empty() && path.size() < static_cast<std::size_t>(kTextLength) &&
           path.find(u'\0') == std::u16string_view::npos;
}

}  // namespace

void Lib_ClearDeviceInfo(USBPrinterClassDeviceInfo* info)
{
    if (!info)
        return;
    std::memset(info, 0, sizeof *info);
}

void Lib_SetUSBDeviceFilePath(std::int32_t mode, const char16_t* path)
{
    if (mode == 0) {
        std::fill(std::begin(gUSBDeviceFilePath), std::end(gUSBDeviceFilePath), u'\0');
        return;
    }
    if (mode != 1 || !path || path[0] == u'\0')
        return;
    // Looks no further than one character past what the field holds.
    const std::size_t length = boundedLength(path, kTextLength);
    if (length >= static_cast<std::size_t>(kTextLength)) {
        // Keeping the previous path would aim the next command at the previous printer.
        std::fill(std::begin(gUSBDeviceFilePath), std::end(gUSBDeviceFilePath), u'\0');
        return;
    }
    copyCut(gUSBDeviceFilePath, kTextLength, {path, length});
}

std::int32_t Lib_IsConnectionValid()
{
    // The update run takes 0 for "the printer has left the bus": in step 1 that it switched, in
    // step 3 that it stored the image. So only an open that says the attachment is gone gives
    // 0. A printer still attached may fail to open for other reasons (another program holds it,
    // the seat's access was revoked on a user switch, no file descriptors or memory left); it
    // counts as still there, and so does a failure of the device layer itself.
    if (printer_link_detail::currentDevicePath().empty())
        return 0;
    try {
        platform::IoResult why;
        if (openCurrentDevice(&why))
            return 1;
        return why.status == platform::DeviceStatus::Gone ? 0 : 1;
    } catch (...) {
        return 1;
    }
}

std::int32_t Lib_ReadDeviceID()
{
    auto device = openCurrentDevice();
    if (!device)
        return 0;

    // A device ID cut at the buffer's end carries no terminator: zero first, and read no
    // further than the bytes the printer returned.
    std::memset(rawDeviceId, 0, sizeof rawDeviceId);
    const platform::IoResult result = device->deviceId(rawDeviceId, sizeof rawDeviceId);
    if (!result.ok())
        return 0;
    const std::size_t returned = std::min(result.bytes, sizeof rawDeviceId);
    const std::size_t limit = std::min(returned, sizeof rawDeviceId - 1);
    const auto* end = std::find(rawDeviceId, rawDeviceId + limit, std::uint8_t{0});
    const std::size_t length = static_cast<std::size_t>(end - rawDeviceId);
    if (length == 0)
        return 0;

    const std::string_view text(reinterpret_cast<const char*>(rawDeviceId), length);
    if (text.find("MFG:") == std::string_view::npos)
        return 0;

    // The ID is single-byte text: each byte becomes the character of the same value.
    std::transform(rawDeviceId, rawDeviceId + length, gPrinterDeviceID,
                   [](std::uint8_t byte) { return static_cast<char16_t>(byte); });
    std::fill(gPrinterDeviceID + length, gPrinterDeviceID + kDeviceIdLength, u'\0');
    return 1;
}

std::int32_t Lib_GetDeviceIDField(const char16_t* key, char16_t* destination)
{
    if (!destination)
        return 0;
    std::fill(destination, destination + kFieldLength, u'\0');
    if (!key || key[0] == u'\0')
        return 0;

    const std::u16string_view id(gPrinterDeviceID, boundedLength(gPrinterDeviceID, kDeviceIdLength));
    if (id.empty())
        return 0;
    const std::u16string_view token(key, boundedLength(key, kDeviceIdLength));
    const std::size_t at = id.find(token);
    if (at == std::u16string_view::npos)
        return 0;
    const std::size_t start = at + token.size();
    if (start >= id.size())
        return 0;
    const std::u16string_view rest = id.substr(start);
    // Values longer than the field are cut: a cut manufacturer or model can never equal a
    // product name, and a cut serial number is still that printer's.
    copyCut(destination, kFieldLength, rest.substr(0, rest.find(u';')));
    return 1;
}

void Lib_IdentifyPrinterDevices(USBPrinterClassDeviceInfo* info)
{
    if (!info)
        return;
    try {
        const int count = std::clamp(info->DeviceCount, 0, kMaxPrinters);
        for (int slot = 0; slot < count; ++slot) {
            Lib_SetUSBDeviceFilePath(1, info->DevicePath[slot]);
            // A slot path the current path refused would leave the previous printer's path in
            // place, and the slot would be named after that printer.
            const std::size_t pathLength = boundedLength(info->DevicePath[slot], kTextLength);
            const bool pathTaken =
                pathLength > 0 && pathLength < static_cast<std::size_t>(kTextLength) &&
                printer_link_detail::currentDevicePath() == std::u16string_view(info->DevicePath[slot], pathLength);
            if (!pathTaken || Lib_ReadDeviceID() == 0) {
                copyCut(info->DeviceName[slot], kTextLength, kUnknown);
                copyCut(info->SerialNumber[slot], kTextLength, kUnknown);
                continue;
            }

            Lib_GetDeviceIDField(u"MFG:", manufacturerValue);
            Lib_GetDeviceIDField(u"MDL:", modelValue);
            std::u16string name(manufacturerValue, boundedLength(manufacturerValue, kFieldLength));
            name += u' ';
            name.append(modelValue, boundedLength(modelValue, kFieldLength));
            copyCut(composedName, kFieldLength, name);
            Lib_GetDeviceIDField(u"SN:", serialNumberValue);

            copyCut(info->DeviceName[slot], kTextLength, {composedName, boundedLength(composedName, kFieldLength)});
            copyCut(info->SerialNumber[slot], kTextLength,
                    {serialNumberValue, boundedLength(serialNumberValue, kFieldLength)});
        }
    } catch (const std::exception& e) {
        reportException(e);
    }
}

std::int32_t Lib_EnumeratePrinterClassPnPDevices(USBPrinterClassDeviceInfo* info)
{
    if (!info)
        return gUSBPrinterDeviceCount;
    try {
        Lib_ClearDeviceInfo(info);
        const std::vector<std::u16string> paths = platform::deviceBus().printerPaths();

        // Only the first six interfaces are looked at. One whose path does not fit a slot
        // takes none: no later operation could reach that printer by its path.
        int filled = 0;
        const std::size_t looked = std::min(paths.size(), static_cast<std::size_t>(kMaxPrinters));
        for (std::size_t member = 0; member < looked; ++member) {
            if (!pathFits(paths[member]))
                continue;
            copyCut(info->DevicePath[filled], kTextLength, paths[member]);
            ++filled;
        }

        gUSBPrinterDeviceCount = filled;
        info->DeviceCount = filled;
        Lib_IdentifyPrinterDevices(info);
        return gUSBPrinterDeviceCount;
    } catch (const std::exception& e) {
        reportException(e);
        return 0;
    }
}
