#pragma once
// USB printers through the kernel printer driver (usblp): /dev/usb/lpN, found in sysfs.
//
// A path names one attachment of one device, not a node: "usb:<interface>:<busnum>:<devnum>",
// for example "usb:1-1.2:1.0:1:7". The interface name carries the USB port path; busnum and
// devnum change on every re-enumeration. At open time the path is resolved to whichever lpN
// currently has that interface AND that device number, so a printer that left and came back
// (as lp0 again, in flash mode) never answers to its old path.

#include "platform/Device.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class UsblpBus final : public DeviceBus {
public:
    // The roots are injectable so that tests can run on a fake tree; the stall limit so that a
    // test need not wait a minute for a printer that stops taking data.
    explicit UsblpBus(std::string sysfsRoot = "/sys", std::string devRoot = "/dev",
                      std::uint32_t writeStallLimitMs = platform::writeStallLimitMs);

    // Every present printer-class lp node, ordered by USB port path.
    std::vector<std::u16string> printerPaths() override;
    std::unique_ptr<Device> open(std::u16string_view path, OpenMode mode, IoResult* error) override;
    // The port path of the path's interface: "1-1.2" for "usb:1-1.2:1.0:1:7".
    std::u16string physicalPort(std::u16string_view path) override { return portOfUsbPath(path); }

    // One present lp node as the bus sees it.
    struct Attachment {
        std::string node;       // "lp0"
        std::string devName;    // "usb/lp0", relative to the /dev root
        std::string interface;  // "1-1.2:1.0"
        std::string busnum;
        std::string devnum;
        std::string path;       // "usb:1-1.2:1.0:1:7"
    };
    std::vector<Attachment> attachments() const;

private:
    std::string sysfsRoot_;
    std::string devRoot_;
    std::uint32_t writeStallLimitMs_;
};

namespace usblp {

// The ID text inside what LPIOC_GET_DEVICE_ID placed in a zeroed buffer of `size` bytes: the
// 2-byte length prefix removed, never beyond the buffer, ending at the first zero byte.
// The prefix is big-endian and counts itself by the standard; a prefix that leaves itself out
// and one written little-endian both occur, and are read too.
std::string_view deviceIdText(const std::uint8_t* raw, std::size_t size);

// errno of a failed call as a result of the device layer.
IoResult fromErrno(int error);

// Orders USB port paths the way a person reads them: "1-1.2" before "1-1.10".
bool portPathLess(std::string_view a, std::string_view b);

// The driver's write never times out: it waits for the printer to take each 8 KiB transfer,
// re-polling it every 1.5 s, and poll(POLLOUT) says nothing about whether the printer takes
// data. So each write arms a timer of the calling thread that sends it this signal (a no-op
// handler, without SA_RESTART) once the stall limit has passed, and again every
// kStallRepeatMs after it. The signal is unblocked for the calling thread only around its own
// write, so worker threads that block every other signal still get their writes cut.
int writeStallSignal();
inline constexpr std::uint32_t kStallRepeatMs = 100;

}  // namespace usblp

}  // namespace platform
