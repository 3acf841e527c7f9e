#pragma once
// The printer link: finds the USB printers, reads who each one is, reads a printer's status
// and sends the commands that switch it into flash mode. Plain functions over module-wide
// state and fixed buffers; not safe to call from two threads at once.

#include <cstdint>

inline constexpr int kMaxPrinters = 6;
inline constexpr int kTextLength = 256;  // characters of each name, path and serial number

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
std::int32_t Lib_EnumeratePrinterClassPnPDevices(USBPrinterClassDeviceInfo* info);
void Lib_SetUSBDeviceFilePath(std::int32_t mode, const char16_t* path);
std::int32_t Lib_IsConnectionValid();
void Lib_ClearDeviceInfo(USBPrinterClassDeviceInfo* info);
std::int32_t Lib_ReadDeviceID();
std::int32_t Lib_GetDeviceIDField(const char16_t* key, char16_t* destination /* 128 characters */);
void Lib_IdentifyPrinterDevices(USBPrinterClassDeviceInfo* info);

// Identity.
std::int32_t Lib_GetSupportedPrinterDeviceInfo(const char16_t* name, USBPrinterClassDeviceInfo* destination,
                                               const USBPrinterClassDeviceInfo* source);
std::int32_t Lib_GetPrinterStatus();

// Command channel.
std::int32_t Lib_SendFlashCommand();
std::int32_t Lib_SendPrinterCommand(const char* command);
std::int32_t Lib_WritePrinterCommand(const char* command);
std::int32_t Lib_ReadPrinterReply();
