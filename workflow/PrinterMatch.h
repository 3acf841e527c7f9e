#pragma once
// Tying a flash-mode device to the ticked printer it came from. The serial number says which
// printer it is, but an ID may lack one, cut it at 127 characters, or carry a cloned one; the
// physical USB port decides between devices that share a serial number, because a printer that
// re-enumerates in flash mode comes back on the port it left.

#include <string>
#include <string_view>

#include "printer_link/PrinterLink.h"

// The physical port of a roster path; empty when the bus cannot tell or the path is empty.
std::u16string portOfRosterPath(const char16_t (&path)[kTextLength]);

// Whether flash-mode slot flashSlot may be the printer with this serial number and port: the
// same serial number, never an empty one, and not on another port when both ports are known.
bool mayBeFlashModeDeviceOf(std::u16string_view serial, const std::u16string& port, int flashSlot);

// The flash-mode slot, among those flagged Selected, of the printer with this serial number and
// port: the only one that may be it, or else the only one of them on the printer's own port.
// -1 when there is none, or when the port does not tell several apart: then none is taken.
int flashModeSlotOf(std::u16string_view serial, const std::u16string& port);
