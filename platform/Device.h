#pragma once
// The device layer: what the printer link and the firmware transfer need of a USB printer,
// independent of whether a kernel driver or a simulation sits behind it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// How one call on a printer device ended.
enum class DeviceStatus {
    Ok,
    Gone,         // the attachment has left the bus (ENOENT, ENODEV, ENXIO, EIO)
    Busy,         // another program holds the device (EBUSY); the printer is still there
    Interrupted,  // a signal cut the call short (EINTR); see writeAll for what that means for a write
    Failed,       // anything else, a write given up as stalled included
};

struct IoResult {
    DeviceStatus status = DeviceStatus::Ok;
    std::size_t bytes = 0;    // bytes moved; meaningful when status is Ok
    int sysError = 0;         // errno-style code of the failure, 0 when none
    std::string description;  // readable text of the failure, shown to the user by some callers

    bool ok() const { return status == DeviceStatus::Ok; }
};

IoResult failure(DeviceStatus status, int sysError, std::string description);

// How long a write may go without the printer taking a single byte before it is given up as
// stalled. Every backend bounds its writes by it. A printer in flash mode may stop taking data
// while it erases the flash the image goes to; that takes seconds on the NAND and eMMC parts of
// such printers, so a minute leaves ten times the longest pause to be expected, and a printer
// that has really stopped still costs the run one minute rather than the whole update run (its
// own waits are three minutes and more).
inline constexpr std::uint32_t writeStallLimitMs = 60000;

// What a write given up after limitMs without progress reports: Failed, ETIMEDOUT, a readable
// description; bytes says how much the call reported taken before.
IoResult stalledWrite(std::uint32_t limitMs, std::size_t taken);

enum class OpenMode {
    SharedReadWrite,     // device ID, status, commands, replies, connection test
    ExclusiveWriteOnly,  // the firmware image stream: no other open succeeds meanwhile
};

// One open printer device. Destroying it closes it.
class Device {
public:
    virtual ~Device() = default;

    // One write call, bounded by writeStallLimitMs without progress (then stalledWrite). It may
    // report fewer bytes than offered (a short count), or fail; either way a part of the data
    // after the reported count may already be on its way to the printer (see writeAll).
    virtual IoResult writeSome(const std::uint8_t* data, std::size_t size) = 0;

    // Reads up to capacity bytes. Blocks no longer than a short bound (tens of milliseconds):
    // Ok with 0 bytes means nothing arrived within it.
    virtual IoResult readSome(std::uint8_t* buffer, std::size_t capacity) = 0;

    // Asks the printer for its IEEE-1284 device ID. On Ok, bytes is the length of the ID text
    // placed at the start of buffer (length prefix removed, never more than capacity, not
    // terminated).
    virtual IoResult deviceId(std::uint8_t* buffer, std::size_t capacity) = 0;
};

// A printer that is present but that this program cannot list, and why: the user can do
// something about both.
struct UnusablePrinter {
    enum class Reason {
        HeldByProgram,  // another program has claimed it (the print system, an IPP-over-USB service)
        NoPermission,   // its device node is not open to this user
    };
    Reason reason = Reason::HeldByProgram;
    std::string product;      // the product name the device gives on USB; may be empty
    std::string holder;       // the holding programs' names, when the system says; else empty
    bool ippOverUsb = false;  // held through its IPP-over-USB interface

    bool operator==(const UnusablePrinter&) const = default;
};

// The set of attached USB printer-class devices.
class DeviceBus {
public:
    virtual ~DeviceBus() = default;

    // The present printer-class interfaces, one path each, in a stable order. A path names one
    // attachment of one device: once that attachment has left the bus the path never opens
    // again, even when the system reuses the node name for a device that comes back.
    virtual std::vector<std::u16string> printerPaths() = 0;

    // Opens a path. On failure returns nullptr and, when error is given, says why.
    virtual std::unique_ptr<Device> open(std::u16string_view path, OpenMode mode, IoResult* error) = 0;

    // The physical USB port the device of a path is plugged into, the same for every attachment
    // there (a printer that re-enumerates in flash mode comes back on its port); empty when the
    // bus cannot tell. Read from the path alone, so it answers for a device that has left too.
    virtual std::u16string physicalPort(std::u16string_view /*path*/) { return {}; }

    // Printers that are present but held by another program or closed to this user, one entry
    // per printer, in port order. Looks without opening anything, so it may be asked often.
    virtual std::vector<UnusablePrinter> unusablePrinters() { return {}; }
};

// The port part of a path of the form "usb:<interface>:<busnum>:<devnum>", where the interface
// is named "<port>:<configuration>.<interface number>" ("usb:1-1.2:1.0:1:7" is on port "1-1.2");
// empty for any other form.
std::u16string portOfUsbPath(std::u16string_view path);

// Writes the whole buffer in one write call, and succeeds only when the device took all of it.
// A short count or an interrupted call ends it as failed and is never resumed: the kernel
// printer driver moves a write in 8 KiB transfers, and when a signal cuts it, the transfer in
// flight still reaches the printer although the call does not count it, so writing "the rest"
// would send up to 8 KiB twice. Nothing of a write can be known to be still unsent, so no write
// is retried anywhere (opens, reads and the device-ID query may be: they send nothing). After a
// short count the device is asked for its ID, so that a printer that left the bus mid-write is
// told as gone. On failure, bytes says how much the device reported taken.
IoResult writeAll(Device& device, const std::uint8_t* data, std::size_t size);

// What Device::deviceId hands back for this ID text: the text placed at the start of buffer,
// cut to capacity, not terminated.
IoResult placeDeviceId(std::string_view text, std::uint8_t* buffer, std::size_t capacity);

// The bus in use by the whole process. Until one is set it is an empty bus with no printers.
DeviceBus& deviceBus();
// Not owned; the bus must outlive its use. nullptr goes back to the empty bus.
void setDeviceBus(DeviceBus* bus);

}  // namespace platform
