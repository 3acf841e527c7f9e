// Printer identity: picking the printers of one name out of an enumeration, and the printer
// status that the command channel asks for before each command.

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <string_view>

#include "printer_link/DeviceAccess.h"
#include "printer_link/PrinterLink.h"

using printer_link_detail::boundedLength;
using printer_link_detail::reportException;

char16_t gPrinterStatusName[256];

namespace {

char16_t statusValue[kFieldLength];

// Names of the status codes 0 to 54; an empty entry is a code without a name.
constexpr std::array<std::u16string_view, 55> kStatusNames = {
    u"IDLE",                          // 0
    u"INITIALIZING",                  // 1
    u"PRINTING JOB",                  // 2
    u"MANUFACTURING MODE",            // 3
    u"PRINTING REPORTS",              // 4
    u"CANCELING JOB",                 // 5
    u"IO STALL",                      // 6
    u"DRY TIME WAIT",                 // 7
    u"COVER/DOOR OPEN [PEN CHANGE]",  // 8
    u"OUT OF MEDIA (check status)",   // 9
    u"BANNER EJECT NEEDED",           // 10
    u"BANNER MISMATCH",               // 11
    u"PHOTO MISMATCH",                // 12
    u"DUPLEX MISMATCH",               // 13
    u"MEDIA JAM",                     // 14
    u"CARRIAGE STALL",                // 15
    u"PAPER STALL",                   // 16
    u"PEN FAILURE",                   // 17
    u"SEVERE HARD ERROR",             // 18
    u"POWERING DOWN",                 // 19
    u"FRONT PANEL TEST",              // 20
    u"DUPLEX MISSING",                // 21
    u"OUTPUT BIN FULL",               // 22
    u"",                              // 23
    u"MANUAL DUPLEX BLOCK",           // 24
    u"SERVICE STALL",                 // 25
    u"OUT OF INK",                    // 26
    u"",                              // 27
    u"PUMP STALL",                    // 28
    u"",                              // 29
    u"DUPLEX MISSING",                // 30
    u"REAR TRAY MISSING",             // 31
    u"PEN NOT LATCHED",               // 32
    u"",                              // 33
    u"",                              // 34
    u"OUTPUT TRAY",                   // 35
    u"MANUAL FEED BLOCK",             // 36
    u"REAR FEED BLOCK",               // 37
    u"TRAY 2 OUT OF PAPER",           // 38
    u"UNABLE LOAD LOCKED TRAY",       // 39
    u"NON GENUINE HP INK",            // 40
    u"PPC RESUME",                    // 41
    u"",                              // 42
    u"",                              // 43
    u"PEN CLEANING",                  // 44
    u"PEN CHECKING",                  // 45
    u"DUPLEXER INVALID",              // 46
    u"PICK STALL",                    // 47
    u"MECH ERROR",                    // 48
    u"SUPPLY FAILURE",                // 49
    u"IDS START REQUIRED",            // 50
    u"IDS STARTUP",                   // 51
    u"IO INSTALL",                    // 52
    u"MEDIA UPSIDE DOWN",             // 53
    u"AIO LANGUAGE MENU",             // 54
};

int hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

bool isCSpace(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// Reads the text as wcstol does in base 16 in the C locale: leading white space, an optional
// sign, an optional "0x", then hexadecimal digits up to the first other character; no digits
// read as 0. Written out rather than calling wcstol so the program's locale cannot change
// which characters count as white space.
std::int32_t readHex(std::u16string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isCSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i + 2 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X') &&
        hexDigit(text[i + 2]) >= 0)
        i += 2;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = hexDigit(text[i]);
        if (digit < 0)
            break;
        value = value * 16 + digit;
        if (value > 0x7FFFFFFF)
            value = 0x7FFFFFFF;  // wcstol saturates; with the two characters taken here it never does
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

}  // namespace

std::int32_t Lib_GetSupportedPrinterDeviceInfo(const char16_t* name, USBPrinterClassDeviceInfo* destination,
                                               const USBPrinterClassDeviceInfo* source)
{
    if (!destination)
        return 0;
    if (!name || !source || source->DeviceCount <= 0) {
        destination->DeviceCount = 0;
        return 0;
    }
    const std::u16string_view wanted(name, boundedLength(name, kTextLength));
    const int count = std::min(source->DeviceCount, kMaxPrinters);
    int n = 0;
    for (int slot = 0; slot < count; ++slot) {
        const std::u16string_view slotName(source->DeviceName[slot], boundedLength(source->DeviceName[slot], kTextLength));
        if (slotName != wanted)
            continue;
        // memmove: the destination may be the source itself.
        std::memmove(destination->DeviceName[n], source->DeviceName[slot], sizeof destination->DeviceName[n]);
        std::memmove(destination->DevicePath[n], source->DevicePath[slot], sizeof destination->DevicePath[n]);
        std::memmove(destination->SerialNumber[n], source->SerialNumber[slot], sizeof destination->SerialNumber[n]);
        ++n;
    }
    destination->DeviceCount = n;
    return n;
}

std::int32_t Lib_GetPrinterStatus()
{
    try {
        if (Lib_ReadDeviceID() == 0)
            return -1;
        if (Lib_GetDeviceIDField(u";S:", statusValue) == 0)
            return -1;
        const std::u16string_view value(statusValue, boundedLength(statusValue, kFieldLength));
        // The printer's state is the byte at characters 16 and 17 of its status value.
        const std::u16string_view digits = value.size() > 16 ? value.substr(16, 2) : std::u16string_view{};
        const std::int32_t code = readHex(digits);

        const std::u16string_view statusName =
            code >= 0 && code < static_cast<std::int32_t>(kStatusNames.size()) ? kStatusNames[code] : u"";
        std::fill(std::begin(gPrinterStatusName), std::end(gPrinterStatusName), u'\0');
        std::copy(statusName.begin(), statusName.end(), gPrinterStatusName);
        return code;
    } catch (const std::exception& e) {
        reportException(e);
        return -1;
    }
}
