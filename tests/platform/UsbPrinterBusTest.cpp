/*
 * Tests the usbfs printer bus against a fake sysfs, /dev and /proc tree that FakeSystem builds in
 * a temporary folder and hands to the bus as its three roots. addInterface adds one interface of a
 * device, with its attributes, an optional driver link and an optional usblp node. holdOpen makes
 * a process appear to hold a node, and unplug removes a device's interfaces and usbfs node. The
 * tests check which interfaces are listed and in what order, when opens are refused as Busy or
 * Gone, that a replugged device gets a new path, which held printers are named unusable, and how
 * libusb errors map to statuses.
 */
#include "platform/usbfs/UsbPrinterBus.h"

#include <gtest/gtest.h>

#include <libusb.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

using platform::DeviceStatus;
using platform::IoResult;
using platform::OpenMode;
using platform::UnusablePrinter;
using platform::UsbPrinterBus;
namespace fs = std::filesystem;

namespace {

// A sysfs, /dev and /proc tree in a temp folder, shaped like the kernel's: bus/usb/devices
// links every USB interface, the interface's `driver` link names who holds it, usblp adds an
// lp node below the interface and in class/usbmisc, every device has its usbfs node.
class FakeSystem {
public:
    // mkdtemp gives each FakeSystem its own folder, so tests share no tree; the destructor removes
    // it.
    FakeSystem()
    {
        char pattern[] = "/tmp/fdu-usbfs-XXXXXX";
        root_ = ::mkdtemp(pattern);
        fs::create_directories(root_ / "sys/bus/usb/devices");
        fs::create_directories(root_ / "sys/class/usbmisc");
        fs::create_directories(root_ / "dev/usb");
        fs::create_directories(root_ / "proc");
    }
    ~FakeSystem() { fs::remove_all(root_); }

    // busnum and devnum also name the usbfs node, and devnum ends the bus's path, so changing it
    // models a new attachment on the same port.
    struct Printer {
        std::string port;  // "1-1.2"
        int busnum;
        int devnum;
        std::string product = "Printer";
    };

    // One interface of a device; driver "" leaves it free. An lp node goes with usblp.
    void addInterface(const Printer& p, int number, int protocol, const std::string& driver,
                      const std::string& lpNode = "", int interfaceClass = 7)
    {
        // Device attributes are rewritten with the same values on each call, so a second interface
        // of the same device leaves them as they were.
        const fs::path device = root_ / "sys/devices/pci0000:00/usb1" / p.port;
        fs::create_directories(device);
        write(device / "busnum", std::to_string(p.busnum) + "\n");
        write(device / "devnum", std::to_string(p.devnum) + "\n");
        write(device / "product", p.product + "\n");
        // Interface folders are named port:1.number, e.g. 1-1.2:1.0; values go in as two hex
        // digits, so class 7 reads 07 and 0xff reads ff.
        const std::string name = p.port + ":1." + std::to_string(number);
        const fs::path interface = device / name;
        fs::create_directories(interface);
        write(interface / "bInterfaceClass", hex(interfaceClass) + "\n");
        write(interface / "bInterfaceNumber", hex(number) + "\n");
        write(interface / "bAlternateSetting", " 0\n");
        write(interface / "bInterfaceProtocol", hex(protocol) + "\n");
        if (!driver.empty()) {
            fs::create_directories(root_ / "sys/bus/usb/drivers" / driver);
            // The driver link points to a folder under drivers named after the driver, which is
            // how the tree says who holds the interface.
            fs::create_directory_symlink(root_ / "sys/bus/usb/drivers" / driver, interface / "driver");
        }
        if (!lpNode.empty()) {
            // The usblp node comes with its uevent DEVNAME, a class/usbmisc link, a device link
            // back to the interface and a plain file under dev/usb, so bytes written through it
            // can be read back.
            fs::create_directories(interface / "usbmisc" / lpNode);
            write(interface / "usbmisc" / lpNode / "uevent", "DEVNAME=usb/" + lpNode + "\n");
            fs::create_directory_symlink(interface / "usbmisc" / lpNode, root_ / "sys/class/usbmisc" / lpNode);
            fs::create_directory_symlink(interface, interface / "usbmisc" / lpNode / "device");
            write(root_ / "dev/usb" / lpNode, "");
        }
        fs::create_directory_symlink(interface, root_ / "sys/bus/usb/devices" / name);
        // Every device gets its usbfs node, e.g. dev/bus/usb/001/004 for bus 1, device 4, whatever
        // its driver.
        fs::create_directories(usbfsNode(p).parent_path());
        write(usbfsNode(p), "");
    }

    // A program that has a node open, as /proc shows it.
    void holdOpen(int pid, const std::string& comm, const fs::path& node)
    {
        const fs::path process = root_ / "proc" / std::to_string(pid);
        fs::create_directories(process / "fd");
        write(process / "comm", comm + "\n");
        // Descriptors start at 3 and take the first free number, so a second node held by the same
        // process gets 4.
        int fd = 3;
        while (fs::is_symlink(process / "fd" / std::to_string(fd)))
            ++fd;
        fs::create_symlink(node, process / "fd" / std::to_string(fd));
    }

    void unplug(const Printer& p)
    {
        // rfind at position 0 is a prefix test, so every interface link that starts with the port
        // and a colon is removed.
        for (const fs::directory_entry& e : fs::directory_iterator(root_ / "sys/bus/usb/devices"))
            if (e.path().filename().string().rfind(p.port + ":", 0) == 0)
                fs::remove(e.path());
        fs::remove_all(root_ / "sys/devices/pci0000:00/usb1" / p.port);
        fs::remove(usbfsNode(p));
    }

    fs::path usbfsNode(const Printer& p) const
    {
        char name[32];
        std::snprintf(name, sizeof name, "bus/usb/%03d/%03d", p.busnum, p.devnum);
        return root_ / "dev" / name;
    }
    fs::path lpNode(const std::string& node) const { return root_ / "dev/usb" / node; }

    UsbPrinterBus bus() const
    {
        return UsbPrinterBus((root_ / "sys").string(), (root_ / "dev").string(), (root_ / "proc").string());
    }
    platform::UsblpBus usblpBus() const { return platform::UsblpBus((root_ / "sys").string(), (root_ / "dev").string()); }

private:
    static std::string hex(int value)
    {
        char text[8];
        std::snprintf(text, sizeof text, "%02x", value);
        return text;
    }
    static void write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }
    fs::path root_;
};

const FakeSystem::Printer kOnUsblp{"1-1.2", 1, 4};
const FakeSystem::Printer kFree{"1-1.10", 1, 9};
const FakeSystem::Printer kHeldByService{"2-1", 2, 3, "IPP Printer"};
const FakeSystem::Printer kOtherDriver{"1-3", 1, 12};

// Class 7 interfaces with protocol 1 or 2 are listed, but protocol 4 and a vendor class are not,
// so kOtherDriver shows as interface 1. Paths read usb:port:interface:busnum:devnum, and ports
// sort by number: 1-1.2 comes before 1-1.10, though as text it would not.
TEST(UsbPrinterBus, ListsEveryByteStreamPrinterInterfaceWhoeverDrivesItInPortOrder)
{
    FakeSystem system;
    system.addInterface(kFree, 0, 2, "");
    system.addInterface(kOnUsblp, 0, 2, "usblp", "lp0");
    system.addInterface(kHeldByService, 0, 2, "usbfs");
    system.addInterface(kHeldByService, 1, 4, "usbfs");          // IPP over USB: no byte stream
    system.addInterface(kOtherDriver, 0, 1, "", "", 0xff);       // a vendor interface
    system.addInterface(kOtherDriver, 1, 1, "some_driver");
    EXPECT_EQ(system.bus().printerPaths(),
              (std::vector<std::u16string>{u"usb:1-1.2:1.0:1:4", u"usb:1-1.10:1.0:1:9", u"usb:1-3:1.1:1:12",
                                           u"usb:2-1:1.0:2:3"}));
    // Where usblp holds a printer, both buses name it alike.
    EXPECT_EQ(system.usblpBus().printerPaths(), (std::vector<std::u16string>{u"usb:1-1.2:1.0:1:4"}));
}

TEST(UsbPrinterBus, OpensTheWayTheDriverAllowsAndNeverTakesAHeldInterface)
{
    FakeSystem system;
    system.addInterface(kOnUsblp, 0, 2, "usblp", "lp0");
    system.addInterface(kHeldByService, 0, 2, "usbfs");
    system.addInterface(kOtherDriver, 0, 2, "some_driver");
    UsbPrinterBus bus = system.bus();

    IoResult error;
    // On usblp the open goes through the lp node, so the written bytes are in the fake node's file
    // once the handle is released.
    auto viaUsblp = bus.open(u"usb:1-1.2:1.0:1:4", OpenMode::ExclusiveWriteOnly, &error);
    ASSERT_NE(viaUsblp, nullptr);
    EXPECT_TRUE(error.ok());
    const std::uint8_t bytes[] = {'a', 'b', 'c'};
    EXPECT_EQ(viaUsblp->writeSome(bytes, 3).bytes, 3u);
    viaUsblp.reset();
    std::ifstream written(system.lpNode("lp0"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "abc");

    // Another driver holds the interface in the first two cases, which gives Busy. A devnum of 3
    // where 4 is attached, or a port that does not exist, gives Gone. Each refusal carries a
    // description.
    const struct {
        const char* name;
        std::u16string path;
        DeviceStatus status;
    } refused[] = {
        {"claimed by another program", u"usb:2-1:1.0:2:3", DeviceStatus::Busy},
        {"held by another kernel driver", u"usb:1-3:1.0:1:12", DeviceStatus::Busy},
        {"an attachment that has left", u"usb:1-1.2:1.0:1:3", DeviceStatus::Gone},
        {"no such interface", u"usb:9-9:1.0:9:9", DeviceStatus::Gone},
    };
    for (const auto& c : refused) {
        error = IoResult{};
        EXPECT_EQ(bus.open(c.path, OpenMode::SharedReadWrite, &error), nullptr) << c.name;
        EXPECT_EQ(error.status, c.status) << c.name;
        EXPECT_FALSE(error.description.empty()) << c.name;
    }
}

TEST(UsbPrinterBus, PathOfAnUnpluggedPrinterNeverOpensAgain)
{
    FakeSystem system;
    system.addInterface(kOnUsblp, 0, 2, "usblp", "lp0");
    UsbPrinterBus bus = system.bus();
    // Taken while devnum 4 is attached.
    const std::u16string idle = bus.printerPaths().at(0);
    system.unplug(kOnUsblp);
    // Back on the same port in flash mode, with nothing holding it this time.
    FakeSystem::Printer flash = kOnUsblp;
    flash.devnum = 5;
    system.addInterface(flash, 0, 2, "");
    IoResult error;
    // The old path names devnum 4, so it is Gone even though a free printer now sits on the same
    // port and interface.
    EXPECT_EQ(bus.open(idle, OpenMode::SharedReadWrite, &error), nullptr);
    EXPECT_EQ(error.status, DeviceStatus::Gone);
    EXPECT_EQ(bus.printerPaths(), (std::vector<std::u16string>{u"usb:1-1.2:1.0:1:5"}));
}

TEST(UsbPrinterBus, NamesPrintersHeldByAnotherProgramOnlyWhenTheyOfferNoWayIn)
{
    FakeSystem system;
    // An IPP-over-USB service holds every printer interface of one printer.
    system.addInterface(kHeldByService, 0, 2, "usbfs");
    system.addInterface(kHeldByService, 1, 4, "usbfs");
    system.holdOpen(812, "ipp-usb", system.usbfsNode(kHeldByService));
    // A spooler has the usblp node of another open.
    system.addInterface(kOnUsblp, 0, 2, "usblp", "lp0");
    system.holdOpen(900, "usb", system.lpNode("lp0"));
    system.holdOpen(901, "usb", system.lpNode("lp0"));
    // A third printer: its IPP interface is held, its byte-stream interface is free.
    system.addInterface(kFree, 0, 2, "");
    system.addInterface(kFree, 1, 4, "usbfs");
    // A fourth: claimed through usbfs by someone /proc does not show us.
    system.addInterface(kOtherDriver, 0, 2, "usbfs");
    // And this process's own claim, while a job talks to a printer, is no one else's.
    const FakeSystem::Printer ours{"3-1", 3, 2};
    system.addInterface(ours, 0, 2, "usbfs");
    system.holdOpen(static_cast<int>(::getpid()), "fdu", system.usbfsNode(ours));

    // Worked: three printers come back in port order, 1-1.2, 1-3, 2-1. The usblp one names its
    // holder once, though two processes hold the node. The usbfs claim with no process in /proc
    // gives an empty name. The service-held one is the only entry with the last field true. kFree
    // is absent because its byte-stream interface is free.
    const std::vector<UnusablePrinter> unusable = system.bus().unusablePrinters();
    ASSERT_EQ(unusable.size(), 3u);
    EXPECT_EQ(unusable[0], (UnusablePrinter{UnusablePrinter::Reason::HeldByProgram, "Printer", "usb", false}));
    EXPECT_EQ(unusable[1], (UnusablePrinter{UnusablePrinter::Reason::HeldByProgram, "Printer", "", false}));
    EXPECT_EQ(unusable[2], (UnusablePrinter{UnusablePrinter::Reason::HeldByProgram, "IPP Printer", "ipp-usb", true}));
}

TEST(UsbfsErrors, LibusbErrorsTellGoneFromBusy)
{
    // Gone covers no device, I/O error and not found, and only busy gives Busy; the rest are
    // Failed. Every result still carries a nonzero sysError and a description.
    const std::pair<int, DeviceStatus> cases[] = {
        {LIBUSB_ERROR_NO_DEVICE, DeviceStatus::Gone}, {LIBUSB_ERROR_IO, DeviceStatus::Gone},
        {LIBUSB_ERROR_NOT_FOUND, DeviceStatus::Gone}, {LIBUSB_ERROR_BUSY, DeviceStatus::Busy},
        {LIBUSB_ERROR_TIMEOUT, DeviceStatus::Failed}, {LIBUSB_ERROR_PIPE, DeviceStatus::Failed},
        {LIBUSB_ERROR_ACCESS, DeviceStatus::Failed},  {LIBUSB_ERROR_OTHER, DeviceStatus::Failed},
    };
    for (const auto& [error, status] : cases) {
        const IoResult r = platform::usbfs::fromLibusb(error);
        EXPECT_EQ(r.status, status) << error;
        EXPECT_NE(r.sysError, 0);
        EXPECT_FALSE(r.description.empty());
    }
}

}  // namespace
