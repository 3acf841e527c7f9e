/*
 * Runs UsblpBus against a sysfs and /dev tree that FakeTree builds in a temp folder, and calls the
 * free helpers in platform::usblp directly. Each tree test attaches nodes, points a bus at the
 * tree through FakeTree::bus, and then lists, opens, reads and writes. Detaching and re-attaching
 * shows how a path tracks one attachment. Where a test needs blocking behaviour, the plain node
 * file is swapped for a FIFO.
 */
#include "platform/usblp/UsblpBus.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::DeviceStatus;
using platform::IoResult;
using platform::OpenMode;
using platform::UsblpBus;
namespace fs = std::filesystem;

namespace {

// A sysfs and /dev tree in a temp folder, shaped like the driver's: class/usbmisc/lpN/device
// links to the USB interface, whose parent is the USB device with busnum and devnum.
class FakeTree {
public:
    FakeTree()
    {
        // mkdtemp replaces the trailing XXXXXX in place, so the pattern has to be a writable
        // array, and root_ takes its own copy of the result.
        char pattern[] = "/tmp/fdu-usblp-XXXXXX";
        root_ = ::mkdtemp(pattern);
        fs::create_directories(root_ / "sys/class/usbmisc");
        fs::create_directories(root_ / "dev/usb");
    }
    // remove_all takes the whole temp tree with it, symlinks and FIFOs included, so no test leaves
    // anything behind.
    ~FakeTree() { fs::remove_all(root_); }

    void attach(const std::string& node, const std::string& interface, int busnum, int devnum,
                const std::string& interfaceClass = "07")
    {
        // The device folder is the interface name up to its colon, e.g. "1-1.2:1.0" gives "1-1.2";
        // busnum and devnum sit there, one level above the interface folder.
        const fs::path device = root_ / "sys/devices/pci0000:00/usb1" / interface.substr(0, interface.find(':'));
        fs::create_directories(device / interface);
        write(device / "busnum", std::to_string(busnum) + "\n");
        write(device / "devnum", std::to_string(devnum) + "\n");
        write(device / interface / "bInterfaceClass", interfaceClass + "\n");
        const fs::path entry = root_ / "sys/class/usbmisc" / node;
        fs::create_directories(entry);
        fs::create_directory_symlink(device / interface, entry / "device");
        // uevent names the node relative to the dev root; the empty file written next is that
        // node, which open and write then use.
        write(entry / "uevent", "MAJOR=180\nMINOR=0\nDEVNAME=usb/" + node + "\n");
        write(root_ / "dev/usb" / node, "");
    }

    void detach(const std::string& node, const std::string& interface)
    {
        fs::remove_all(root_ / "sys/class/usbmisc" / node);
        fs::remove_all(root_ / "sys/devices/pci0000:00/usb1" / interface.substr(0, interface.find(':')));
        fs::remove(root_ / "dev/usb" / node);
    }

    UsblpBus bus(std::uint32_t writeStallLimitMs = platform::writeStallLimitMs) const
    {
        return UsblpBus((root_ / "sys").string(), (root_ / "dev").string(), writeStallLimitMs);
    }
    fs::path root() const { return root_; }

private:
    static void write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }
    fs::path root_;
};

// Node names and port order differ on purpose, and lp3 (interface class ff) and the bare hiddev0
// folder must be left out. Paths read usb:<interface>:<busnum>:<devnum> and are sorted by port
// compared by number, so 1-1.2 comes before 1-1.10 and bus 2 comes last.
TEST(UsblpBus, ListsPrinterInterfacesOnlyInPortOrder)
{
    FakeTree tree;
    tree.attach("lp2", "1-1.10:1.0", 1, 9);
    tree.attach("lp0", "1-1.2:1.0", 1, 4);
    tree.attach("lp1", "2-1:1.0", 2, 3);
    tree.attach("lp3", "1-3:1.0", 1, 12, "ff");  // a vendor interface behind usbmisc
    fs::create_directories(tree.root() / "sys/class/usbmisc/hiddev0");
    EXPECT_EQ(tree.bus().printerPaths(),
              (std::vector<std::u16string>{u"usb:1-1.2:1.0:1:4", u"usb:1-1.10:1.0:1:9", u"usb:2-1:1.0:2:3"}));
}

TEST(UsblpBus, NoUsbmiscFolderMeansNoPrinters)
{
    // With no usbmisc folder the list is empty, and an open reports Gone rather than a general
    // failure.
    UsblpBus bus("/nonexistent-sysfs", "/nonexistent-dev");
    EXPECT_TRUE(bus.printerPaths().empty());
    IoResult error;
    EXPECT_EQ(bus.open(u"usb:1-1:1.0:1:4", OpenMode::SharedReadWrite, &error), nullptr);
    EXPECT_EQ(error.status, DeviceStatus::Gone);
}

TEST(UsblpBus, PathOfALeftAttachmentNeverOpensAgainWhenTheNodeIsReused)
{
    FakeTree tree;
    UsblpBus bus = tree.bus();
    tree.attach("lp0", "1-1:1.0", 1, 5);
    const std::u16string idle = bus.printerPaths().at(0);
    EXPECT_NE(bus.open(idle, OpenMode::SharedReadWrite, nullptr), nullptr);

    tree.detach("lp0", "1-1:1.0");
    IoResult error;
    EXPECT_EQ(bus.open(idle, OpenMode::SharedReadWrite, &error), nullptr);
    EXPECT_EQ(error.status, DeviceStatus::Gone);

    // The path holds devnum, so re-attaching the same node on the same port gives a new path; the
    // old one, still naming devnum 5, keeps failing with Gone though lp0 exists again.
    tree.attach("lp0", "1-1:1.0", 1, 6);  // back on the same port, in flash mode
    const std::u16string flash = bus.printerPaths().at(0);
    EXPECT_NE(flash, idle);
    EXPECT_EQ(bus.open(idle, OpenMode::SharedReadWrite, &error), nullptr);
    EXPECT_EQ(error.status, DeviceStatus::Gone);
    EXPECT_NE(bus.open(flash, OpenMode::ExclusiveWriteOnly, &error), nullptr);
    EXPECT_TRUE(error.ok());
}

TEST(UsblpBus, WritesReadsAndRefusesTheIdQueryOnANodeThatIsNoPrinter)
{
    FakeTree tree;
    tree.attach("lp0", "1-1:1.0", 1, 5);
    UsblpBus bus = tree.bus();
    const std::u16string path = bus.printerPaths().at(0);
    {
        auto device = bus.open(path, OpenMode::ExclusiveWriteOnly, nullptr);
        ASSERT_NE(device, nullptr);
        const std::uint8_t bytes[] = {'a', 'b', 'c'};
        EXPECT_EQ(device->writeSome(bytes, 3).bytes, 3u);
    }
    std::ifstream written(tree.root() / "dev/usb/lp0");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "abc");

    auto device = bus.open(path, OpenMode::SharedReadWrite, nullptr);
    std::uint8_t buffer[16];
    // The node is a plain file, so the ID query cannot succeed on it; the result must still carry
    // the errno and a text.
    IoResult id = device->deviceId(buffer, sizeof buffer);
    EXPECT_EQ(id.status, DeviceStatus::Failed);  // ENOTTY: a failure, not a vanished printer
    EXPECT_EQ(id.sysError, ENOTTY);
    EXPECT_FALSE(id.description.empty());
}

TEST(UsblpBus, ReadWaitsOnlyABoundedTimeWhenNothingArrives)
{
    FakeTree tree;
    tree.attach("lp0", "1-1:1.0", 1, 5);
    const fs::path node = tree.root() / "dev/usb/lp0";
    fs::remove(node);
    // A FIFO opened read-write has no data and no other end, so a read that did not give up on its
    // own would block here.
    ASSERT_EQ(::mkfifo(node.c_str(), 0600), 0);
    UsblpBus bus = tree.bus();
    auto device = bus.open(bus.printerPaths().at(0), OpenMode::SharedReadWrite, nullptr);
    ASSERT_NE(device, nullptr);

    std::uint8_t buffer[8];
    const auto start = std::chrono::steady_clock::now();
    IoResult r = device->readSome(buffer, sizeof buffer);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.bytes, 0u);
    // readSome returns success with zero bytes after a bounded wait rather than blocking; 500 ms
    // is the most the test allows.
    EXPECT_LT(waited, std::chrono::milliseconds(500));

    const std::uint8_t reply[] = {'O', 'K'};
    ASSERT_EQ(device->writeSome(reply, 2).bytes, 2u);  // the FIFO hands it back
    r = device->readSome(buffer, sizeof buffer);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), r.bytes), "OK");
}

// A node that takes 64 KiB and then nothing more, as a printer that stops reading: a FIFO that
// nobody reads. The driver's write would wait for ever; ours gives up at the stall limit, also
// on a worker thread that blocks every signal, and leaves that thread's signal mask as it was.
TEST(UsblpBus, WriteToAPrinterThatStopsTakingDataFailsAtTheStallLimit)
{
    FakeTree tree;
    tree.attach("lp0", "1-1:1.0", 1, 5);
    const fs::path node = tree.root() / "dev/usb/lp0";
    fs::remove(node);
    ASSERT_EQ(::mkfifo(node.c_str(), 0600), 0);
    constexpr std::uint32_t kLimitMs = 300;
    UsblpBus bus = tree.bus(kLimitMs);
    const std::u16string path = bus.printerPaths().at(0);
    // A 1 MiB block is far more than the unread FIFO takes, so each write stalls partway through.
    const std::vector<std::uint8_t> block(1 << 20, 0x5a);

    auto stalledWrite = [&](const char* where) {
        SCOPED_TRACE(where);
        auto device = bus.open(path, OpenMode::SharedReadWrite, nullptr);  // read-write: a FIFO opens at once
        ASSERT_NE(device, nullptr);
        const auto start = std::chrono::steady_clock::now();
        const IoResult r = device->writeSome(block.data(), block.size());
        const auto waited = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(r.status, DeviceStatus::Failed);
        EXPECT_EQ(r.sysError, ETIMEDOUT);
        EXPECT_LT(r.bytes, block.size());
        EXPECT_GE(waited, std::chrono::milliseconds(kLimitMs));
        EXPECT_LT(waited, std::chrono::milliseconds(kLimitMs + 1000));
        // What the pipe took is read back, so each round starts empty.
        std::vector<std::uint8_t> sink(1 << 16);
        // Reads until one returns zero bytes, which happens after the bounded wait once the FIFO
        // is empty.
        while (device->readSome(sink.data(), sink.size()).bytes > 0) {
        }
    };
    stalledWrite("the calling thread");

    // The worker blocks every signal before writing and then writes twice, so the stall limit must
    // work with the stall signal blocked, and again after a first use on the same thread.
    std::thread worker([&] {
        sigset_t all;
        sigfillset(&all);
        ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &all, nullptr), 0);
        stalledWrite("a worker that blocks every signal");
        stalledWrite("the same worker again");
        sigset_t now;
        ::pthread_sigmask(SIG_BLOCK, nullptr, &now);
        // Afterwards the stall signal is still in the blocked mask and none is pending, so nothing
        // reaches the thread later.
        EXPECT_EQ(sigismember(&now, platform::usblp::writeStallSignal()), 1);
        sigset_t pending;
        sigpending(&pending);
        EXPECT_EQ(sigismember(&pending, platform::usblp::writeStallSignal()), 0);
    });
    worker.join();
}

TEST(UsblpDeviceId, PrefixIsStrippedWhicheverWayItCounts)
{
    struct Case {
        const char* name;
        std::string raw;  // what the ioctl left in the zeroed buffer
        std::string text;
    };
    const std::string id = "MFG:ORVANTIS;MDL:KVA3303;SN:CN1;";  // 32 characters
    const std::string padded = id + std::string(64, '\0');
    // Each raw buffer begins with a two-byte count, read as its case name says; the text after it
    // ends at that count, at the first zero byte or at the buffer's end, whichever comes first,
    // and is empty when nothing follows the count.
    const Case cases[] = {
        {"big-endian, counts itself", std::string("\x00\x22", 2) + padded, id},
        {"big-endian, leaves itself out", std::string("\x00\x20", 2) + padded, id},
        {"little-endian", std::string("\x22\x00", 2) + padded, id},
        {"absurdly long: cut at the buffer", std::string("\xff\xff", 2) + id, id},
        {"absurdly long and no terminator", std::string("\x7f\x7f", 2) + std::string(40, 'A'), std::string(40, 'A')},
        {"zero length", std::string("\x00\x00", 2) + padded, ""},
        {"prefix alone", std::string("\x00\x22", 2), ""},
        {"count shorter than the text", std::string("\x00\x0e", 2) + padded, id.substr(0, 14)},
    };
    for (const Case& c : cases) {
        const auto* raw = reinterpret_cast<const std::uint8_t*>(c.raw.data());
        EXPECT_EQ(platform::usblp::deviceIdText(raw, c.raw.size()), c.text) << c.name;
    }
}

// ENOENT, ENODEV, ENXIO and EIO all mean the printer left; EBUSY and EINTR have their own
// statuses; anything else is Failed. Each result keeps the errno and a non-empty text.
TEST(UsblpErrors, ErrnoTellsGoneFromBusyFromInterrupted)
{
    const std::pair<int, DeviceStatus> cases[] = {
        {ENOENT, DeviceStatus::Gone},        {ENODEV, DeviceStatus::Gone},   {ENXIO, DeviceStatus::Gone},
        {EIO, DeviceStatus::Gone},           {EBUSY, DeviceStatus::Busy},    {EINTR, DeviceStatus::Interrupted},
        {EACCES, DeviceStatus::Failed},      {EINVAL, DeviceStatus::Failed},
    };
    for (const auto& [error, status] : cases) {
        const IoResult r = platform::usblp::fromErrno(error);
        EXPECT_EQ(r.status, status) << error;
        EXPECT_EQ(r.sysError, error);
        EXPECT_FALSE(r.description.empty());
    }
}

TEST(UsblpOrder, PortPathsCompareByNumber)
{
    using platform::usblp::portPathLess;
    // Port parts compare as numbers, not text, so 2 comes before 10.
    EXPECT_TRUE(portPathLess("1-1.2:1.0", "1-1.10:1.0"));
    EXPECT_FALSE(portPathLess("1-1.10:1.0", "1-1.2:1.0"));
    // A port that is a prefix of a deeper one sorts first, and the bus number decides before the
    // ports do.
    EXPECT_TRUE(portPathLess("1-1:1.0", "1-1.1:1.0"));
    EXPECT_TRUE(portPathLess("1-9:1.0", "2-1:1.0"));
    // Equal paths are not less, as a strict ordering for sorting needs.
    EXPECT_FALSE(portPathLess("1-1:1.0", "1-1:1.0"));
}

}  // namespace

// The port names where a device is plugged in, whichever attachment of it the path names; the
// update run tells printers with one serial number apart by it.
TEST(UsblpPort, PortComesFromThePathAlone)
{
    struct Case {
        std::u16string path;
        std::u16string port;
    };
    // The port is the part between "usb:" and the interface's colon, whatever bus and devnum
    // follow; a path missing fields, with an empty interface, of another scheme, or empty gives an
    // empty port. The bus sits on missing folders, so no sysfs is read.
    for (const Case& c : {Case{u"usb:1-1.2:1.0:1:7", u"1-1.2"}, Case{u"usb:1-1.2:1.0:1:9", u"1-1.2"},
                          Case{u"usb:2-1:1.1:2:3", u"2-1"}, Case{u"usb:1-1.2", u""}, Case{u"usb::1.0:1:7", u""},
                          Case{u"sim:1#2", u""}, Case{u"", u""}})
        EXPECT_EQ(UsblpBus("/nonexistent-sysfs", "/nonexistent-dev").physicalPort(c.path), c.port)
            << std::string(c.path.begin(), c.path.end());
}
