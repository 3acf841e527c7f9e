#pragma once
// The printer link: finds the USB printers, reads who each one is, reads a printer's status
// and sends the commands that switch it into flash mode. Plain functions over module-wide
// state and fixed buffers; not safe to call from two threads at once.

#include <cstdint>

inline constexpr int kMaxPrinters = 6;
inline constexpr int kTextLength = 256;  // characters of each name, path and serial number
inline constexpr int kDeviceIdLength = 512;    // bytes of the raw device ID, characters of gPrinterDeviceID
inline constexpr int kFieldLength = 128;       // characters of an extracted key value or a composed name
inline constexpr int kReplyLength = 1024;      // bytes of a printer's reply that are kept
inline constexpr int kMaxCommandLength = 198;  // bytes of command text that fit the 256-byte envelope

// The result of one enumeration: room for six printers.
struct USBPrinterClassDeviceInfo {
    std::int32_t DeviceCount;
    std::int32_t Selected[kMaxPrinters];
    char16_t DeviceName[kMaxPrinters][kTextLength];
    char16_t DevicePath[kMaxPrinters][kTextLength];
    char16_t SerialNumber[kMaxPrinters][kTextLength];
};

// The roster: the printers of the product in idle mode, the ones in flash mode, and the state
// of each printer of an update run.
struct PrinterInfo {
    USBPrinterClassDeviceInfo IdleModePrinters;
    USBPrinterClassDeviceInfo FlashModePrinters;
    std::int32_t UpdateState[kMaxPrinters];
};

// Process-wide records, zero at start, never freed.
extern USBPrinterClassDeviceInfo gUSBPrinterClassDeviceInfo;
extern PrinterInfo gFDUPrinterInfo;

// Module-wide state of the printer link.
extern char16_t gUSBDeviceFilePath[kTextLength];
extern std::int32_t gUSBPrinterDeviceCount;
extern char16_t gPrinterDeviceID[512];
extern char16_t gPrinterStatusName[256];

// Discovery.
// Fills at most six slots from the bus's paths, in the bus's order, and names each printer; the
// current device path is then the last slot's. A path that does not fit a slot (over 255
// characters) takes no slot: cut short it could name another device.
std::int32_t Lib_EnumeratePrinterClassPnPDevices(USBPrinterClassDeviceInfo* info);
// Mode 0 clears the current path; mode 1 sets it to a non-empty path, and clears it when the
// path is over 255 characters, so that nothing goes to the previously current printer.
void Lib_SetUSBDeviceFilePath(std::int32_t mode, const char16_t* path);
// 0 when the current device has left the bus (its open says it is gone) or no path is
// current; 1 when it opens, and also when it is attached but cannot be opened now (held by
// another program, access revoked, out of resources). Reports nothing.
std::int32_t Lib_IsConnectionValid();
void Lib_ClearDeviceInfo(USBPrinterClassDeviceInfo* info);
std::int32_t Lib_ReadDeviceID();
// The value after key in gPrinterDeviceID, cut to 127 characters (a composed name is cut the
// same way).
std::int32_t Lib_GetDeviceIDField(const char16_t* key, char16_t* destination /* kFieldLength characters */);
void Lib_IdentifyPrinterDevices(USBPrinterClassDeviceInfo* info);

// Identity.
std::int32_t Lib_GetSupportedPrinterDeviceInfo(const char16_t* name, USBPrinterClassDeviceInfo* destination,
                                               const USBPrinterClassDeviceInfo* source);
std::int32_t Lib_GetPrinterStatus();

// Command channel.
std::int32_t Lib_SendFlashCommand();
std::int32_t Lib_SendPrinterCommand(const char* command);
// A command over kMaxCommandLength bytes is refused (0), nothing written. The envelope goes in
// one write; a write cut short (a short count, a signal) gives 0 and is not repeated, since
// its rest may already be on its way to the printer.
std::int32_t Lib_WritePrinterCommand(const char* command);
// Waits up to 1000 ms for the first byte, collects until 500 ms pass without more or 1024
// bytes are in, and ends after 3000 ms in all whatever the printer sends.
std::int32_t Lib_ReadPrinterReply();

// The reply buffer (kReplyLength bytes); its first Lib_ReadPrinterReply() bytes are the last reply.
const std::uint8_t* printerReplyBuffer();
