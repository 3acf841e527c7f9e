#pragma once
// Every USB printer-class interface of the system, whoever drives it.
//
// The kernel printer driver (usblp) gives a printer a /dev/usb/lpN node only while it holds
// the interface. On a desktop it often does not: an IPP-over-USB service or the print system's
// own USB backend detaches it, and some systems never load it. This bus lists the interfaces
// from sysfs instead, with the same paths as the usblp bus ("usb:<interface>:<busnum>:<devnum>",
// one attachment of one device), and at each open goes the way the interface's current driver
// allows:
//   usblp      through its node, as the usblp bus does;
//   no driver  through usbfs (/dev/bus/usb/BBB/DDD) with libusb: the interface is claimed for
//              as long as the device is open, which is exclusive like the usblp node;
//   usbfs      another program has claimed it: Busy, never taken from it;
//   other      another kernel driver: Busy as well.
// A driver is never detached: the print system on the desk owns the printer between updates.

#include "platform/Device.h"
#include "platform/usblp/UsblpBus.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class UsbPrinterBus final : public DeviceBus {
public:
    // The roots are injectable so that tests can run on a fake tree.
    explicit UsbPrinterBus(std::string sysfsRoot = "/sys", std::string devRoot = "/dev",
                           std::string procRoot = "/proc");
    ~UsbPrinterBus() override;
    UsbPrinterBus(const UsbPrinterBus&) = delete;
    UsbPrinterBus& operator=(const UsbPrinterBus&) = delete;

    // Every present printer-class interface that speaks a byte stream, ordered by USB port path.
    std::vector<std::u16string> printerPaths() override;
    std::unique_ptr<Device> open(std::u16string_view path, OpenMode mode, IoResult* error) override;
    std::vector<UnusablePrinter> unusablePrinters() override;
    std::u16string physicalPort(std::u16string_view path) override { return portOfUsbPath(path); }

    // One printer-class interface as sysfs shows it.
    struct Interface {
        std::string interface;  // "1-1.2:1.0"
        std::string busnum;
        std::string devnum;
        std::string path;     // "usb:1-1.2:1.0:1:7"
        std::string driver;   // "usblp", "usbfs", another driver's name, or empty (free)
        std::string lpNode;   // "usb/lp0" below the /dev root while usblp holds it
        std::string product;  // the device's own product string, may be empty
        int number = 0;       // bInterfaceNumber
        int alternate = 0;    // the current alternate setting
        int protocol = 0;     // of the current alternate setting: 1, 2, 3, or 4 (IPP over USB)
    };
    std::vector<Interface> interfaces() const;

private:
    std::unique_ptr<Device> openThroughUsbfs(const Interface& found, IoResult* error);

    std::string sysfsRoot_;
    std::string devRoot_;
    std::string procRoot_;
    UsblpBus usblp_;
    struct Context;
    std::unique_ptr<Context> context_;
};

namespace usbfs {

// The usbfs node of a device below the /dev root: "bus/usb/001/007".
std::string nodeName(std::string_view busnum, std::string_view devnum);

// Who has one device node open: the other programs by their command names (/proc/PID/comm),
// and whether this process does. Found through /proc/*/fd where readable; other users'
// programs are often not.
struct Holding {
    std::vector<std::string> programs;
    bool self = false;
};
// Per node; nodes are absolute paths as the links in /proc/*/fd show them.
std::vector<Holding> programsHolding(const std::string& procRoot, const std::vector<std::string>& nodes,
                                     int selfPid);

// A libusb error as a result of the device layer: a vanished device is Gone, a claim someone
// else holds is Busy.
IoResult fromLibusb(int error);

}  // namespace usbfs

}  // namespace platform
