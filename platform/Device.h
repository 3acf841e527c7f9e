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
    Interrupted,  // a signal cut the call short (EINTR); the same call may simply be repeated
    Failed,       // anything else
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
// stalled. Every backend bounds its writes by it; the value is settled with the write rules.
inline constexpr std::uint32_t writeStallLimitMs = 60000;

enum class OpenMode {
    SharedReadWrite,     // device ID, status, commands, replies, connection test
    ExclusiveWriteOnly,  // the firmware image stream: no other open succeeds meanwhile
};

// One open printer device. Destroying it closes it.
class Device {
public:
    virtual ~Device() = default;

    // One write call. It may take fewer bytes than offered (a short count), or fail.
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

    // Printers that are present but held by another program or closed to this user, one entry
    // per printer, in port order. Looks without opening anything, so it may be asked often.
    virtual std::vector<UnusablePrinter> unusablePrinters() { return {}; }
};

// Writes the whole buffer: goes on after short counts and interrupted calls; any other failure
// ends it. On failure, bytes says how much was taken before it.
IoResult writeAll(Device& device, const std::uint8_t* data, std::size_t size);

// What Device::deviceId hands back for this ID text: the text placed at the start of buffer,
// cut to capacity, not terminated.
IoResult placeDeviceId(std::string_view text, std::uint8_t* buffer, std::size_t capacity);

// The bus in use by the whole process. Until one is set it is an empty bus with no printers.
DeviceBus& deviceBus();
// Not owned; the bus must outlive its use. nullptr goes back to the empty bus.
void setDeviceBus(DeviceBus* bus);

}  // namespace platform
