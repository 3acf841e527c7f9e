/*
 * Finds which flash-mode slot of the global roster gFDUPrinterInfo belongs to a printer known by
 * its serial number and port. flashModeSlotOf keeps the Selected slots that pass
 * mayBeFlashModeDeviceOf, which compares serial numbers and, through portOfRosterPath, ports; a
 * lone survivor wins, else only the port can pick one.
 */
#include "workflow/PrinterMatch.h"

#include <algorithm>
#include <vector>

#include "platform/Device.h"
#include "workflow/RecordText.h"

std::u16string portOfRosterPath(const char16_t (&path)[kTextLength])
{
    const std::u16string_view text = recordText(path);
    return text.empty() ? std::u16string() : platform::deviceBus().physicalPort(text);
}

bool mayBeFlashModeDeviceOf(std::u16string_view serial, const std::u16string& port, int flashSlot)
{
    const USBPrinterClassDeviceInfo& flash = gFDUPrinterInfo.FlashModePrinters;
    // A printer without a serial number cannot be told from any other one that lacks it.
    if (serial.empty() || recordText(flash.SerialNumber[flashSlot]) != serial)
        return false;
    if (port.empty())
        return true;
    const std::u16string flashPort = portOfRosterPath(flash.DevicePath[flashSlot]);
    // A flash-mode slot whose port cannot be read is not ruled out: only two known, differing
    // ports rule it out.
    return flashPort.empty() || flashPort == port;
}

int flashModeSlotOf(std::u16string_view serial, const std::u16string& port)
{
    const USBPrinterClassDeviceInfo& flash = gFDUPrinterInfo.FlashModePrinters;
    // A count outside 0..kMaxPrinters would index past the roster's arrays.
    const int count = std::clamp<int>(flash.DeviceCount, 0, kMaxPrinters);
    std::vector<int> candidates;
    for (int slot = 0; slot < count; ++slot)
        if (flash.Selected[slot] != 0 && mayBeFlashModeDeviceOf(serial, port, slot))
            candidates.push_back(slot);
    if (candidates.size() == 1)
        return candidates.front();
    // With several candidates and no port of the printer's own, nothing can choose, so none is
    // taken.
    if (candidates.empty() || port.empty())
        return -1;
    int onPort = -1;
    for (int slot : candidates) {
        if (portOfRosterPath(flash.DevicePath[slot]) != port)
            continue;
        if (onPort >= 0)
            return -1;  // two devices of one serial number on one port: nothing tells them apart
        onPort = slot;
    }
    return onPort;
}
