/*
 * Finds USB printer interfaces by reading sysfs, opens them either through the usblp driver's node
 * or directly through the usbfs device node with libusb, and reports printers that offer no way
 * in, along with who holds them. interfaces() is the shared enumerator: printerPaths lists its
 * byte-stream entries, and open looks a path up there and picks the way by the bound driver,
 * trying once more if the driver changed. openThroughUsbfs checks the attachment again after
 * opening the node. One libusb context, created on first use under a mutex, serves every usbfs
 * open and is exited when the bus is destroyed. unusablePrinters groups interfaces by bus and
 * device number and scans /proc once for every node involved.
 */
#include "platform/usbfs/UsbPrinterBus.h"

#include "platform/Text.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include <libusb.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

// USB interface class code of printers; interfaces of any other class are skipped.
constexpr int kPrinterClass = 7;
// Interface protocol code that interfaces() keeps but printerPaths and chooseRoute never offer as
// a route.
constexpr int kProtocolIppOverUsb = 4;

// Only the first line counts. Trailing newline, carriage return and spaces are trimmed, then
// leading spaces, so " 001 \r" gives "001". A missing or unreadable file yields an empty string.
std::string readAttribute(const fs::path& file)
{
    std::ifstream in(file);
    std::string value;
    std::getline(in, value);
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r' || value.back() == ' '))
        value.pop_back();
    const std::size_t first = value.find_first_not_of(' ');
    return first == std::string::npos ? std::string{} : value.substr(first);
}

// Calls visit for each entry of a folder. Never throws: in sysfs and /proc entries vanish
// while we look, and a folder that went is simply empty.
template <typename Visit>
void forEachEntry(const fs::path& folder, Visit visit)
{
    // An error from opening the folder or from stepping to the next entry ends the walk quietly.
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        visit(*it);
}

// Returns -1 for an empty file, trailing text, or a value outside 0..255. With base 16, "ff" gives
// 255 but "100" gives 256 and so -1.
int readNumber(const fs::path& file, int base)
{
    const std::string text = readAttribute(file);
    if (text.empty())
        return -1;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, base);
    return (end && *end == '\0' && value >= 0 && value <= 255) ? static_cast<int>(value) : -1;
}

// The lp node usblp made for an interface, relative to the /dev root.
std::string lpNodeOf(const fs::path& interfaceDir)
{
    // Empty when no entry starting with "lp" exists.
    std::string node;
    forEachEntry(interfaceDir / "usbmisc", [&node](const fs::directory_entry& entry) {
        const std::string name = entry.path().filename().string();
        // The first matching entry in directory order wins; later ones are ignored once node is
        // set.
        if (!node.empty() || name.rfind("lp", 0) != 0)
            return;
        // Default when the uevent file gives no DEVNAME line; a DEVNAME line replaces it.
        node = "usb/" + name;
        std::ifstream in(entry.path() / "uevent");
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("DEVNAME=", 0) == 0)
                node = line.substr(8);
    });
    return node;
}

// Pads on the left with zeros to the three digits of the /dev/bus/usb layout: "4" becomes "004".
// Longer numbers are kept unchanged.
std::string threeDigits(std::string_view number)
{
    std::string text(number);
    while (text.size() < 3)
        text.insert(text.begin(), '0');
    return text;
}

// The bulk endpoints of the alternate setting we talk through.
struct Route {
    // -1 until a setting is chosen.
    int alternate = -1;
    int protocol = 0;
    // 0 means no usable route; open fails when it stays 0.
    unsigned char out = 0;
    unsigned char in = 0;  // 0: the setting sends nothing back (unidirectional)
    // Max packet size of the IN endpoint, used by readSome to round reads up to whole packets.
    int inPacket = 64;
};

// Bidirectional first, as printing systems choose: it answers status and replies. IEEE 1284.4
// wants its own packet protocol and is the last resort; IPP over USB is no byte stream at all.
int protocolRank(int protocol)
{
    // Lower is better. Protocol 2 ranks 0, 1 ranks 1, 3 ranks 2, and anything else is rejected
    // with -1.
    switch (protocol) {
    case 2: return 0;
    case 1: return 1;
    case 3: return 2;
    default: return -1;
    }
}

// Scans every alternate setting of the given interface number with the printer class. It keeps the
// best-ranked one that has a bulk OUT endpoint; on equal rank the first found stays, since a rank
// equal to bestRank is skipped. The first bulk IN and OUT endpoints of a setting are taken.
Route chooseRoute(const libusb_config_descriptor& config, int number)
{
    Route best;
    int bestRank = INT_MAX;
    for (int i = 0; i < config.bNumInterfaces; ++i) {
        const libusb_interface& interface = config.interface[i];
        for (int a = 0; a < interface.num_altsetting; ++a) {
            const libusb_interface_descriptor& setting = interface.altsetting[a];
            if (setting.bInterfaceNumber != number || setting.bInterfaceClass != kPrinterClass)
                continue;
            const int rank = protocolRank(setting.bInterfaceProtocol);
            if (rank < 0 || rank >= bestRank)
                continue;
            Route route;
            route.alternate = setting.bAlternateSetting;
            route.protocol = setting.bInterfaceProtocol;
            for (int e = 0; e < setting.bNumEndpoints; ++e) {
                const libusb_endpoint_descriptor& endpoint = setting.endpoint[e];
                if ((endpoint.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK) != LIBUSB_TRANSFER_TYPE_BULK)
                    continue;
                if (endpoint.bEndpointAddress & LIBUSB_ENDPOINT_IN) {
                    if (route.in == 0) {
                        route.in = endpoint.bEndpointAddress;
                        // The low 11 bits of wMaxPacketSize hold the packet size. The minimum of 1
                        // keeps readSome's division by inPacket from dividing by zero.
                        route.inPacket = std::max(1, endpoint.wMaxPacketSize & 0x7ff);
                    }
                } else if (route.out == 0) {
                    route.out = endpoint.bEndpointAddress;
                }
            }
            // A setting without a bulk OUT endpoint cannot take data, so it is never chosen,
            // whatever its rank.
            if (route.out == 0)
                continue;
            // For protocol 1 the IN endpoint is dropped, so readSome waits out its bound instead
            // of reading.
            if (route.protocol == 1)
                route.in = 0;
            best = route;
            bestRank = rank;
        }
    }
    return best;
}

// Owns the node's descriptor, the libusb handle wrapping it, and the claimed interface. All three
// are given back in the destructor: the interface is released, then the handle closed, then the
// descriptor.
class UsbfsDevice final : public Device {
public:
    UsbfsDevice(int fd, libusb_device_handle* handle, int number, int configIndex, Route route)
        : fd_(fd), handle_(handle), number_(number), configIndex_(configIndex), route_(route)
    {
    }
    ~UsbfsDevice() override
    {
        // Released, not re-attached to anything: we detached nobody.
        libusb_release_interface(handle_, number_);
        libusb_close(handle_);
        ::close(fd_);
    }
    UsbfsDevice(const UsbfsDevice&) = delete;
    UsbfsDevice& operator=(const UsbfsDevice&) = delete;

    IoResult writeSome(const std::uint8_t* data, std::size_t size) override
    {
        // All or failure, as a blocking write to the usblp node: a transfer that timed out or
        // broke may have reached the printer in part, so nothing is ever sent again.
        std::size_t written = 0;
        while (written < size) {
            // Cuts the write into transfers of at most kMaxTransfer bytes. A 2.5 MiB write goes
            // out as 1 MiB, 1 MiB and 0.5 MiB.
            const int chunk = static_cast<int>(std::min<std::size_t>(size - written, kMaxTransfer));
            int transferred = 0;
            const int rc = libusb_bulk_transfer(handle_, route_.out, const_cast<std::uint8_t*>(data + written), chunk,
                                                &transferred, static_cast<unsigned>(writeStallLimitMs));
            // Bytes a failed or timed-out transfer did move still count, so the result reports
            // exactly what reached the printer.
            written += static_cast<std::size_t>(std::max(transferred, 0));
            if (rc == LIBUSB_ERROR_TIMEOUT) {
                // The message uses whole seconds, so a limit of 30000 ms reads "30 seconds".
                IoResult stalled = failure(DeviceStatus::Failed, ETIMEDOUT,
                                           "The printer took no data for " + std::to_string(writeStallLimitMs / 1000) +
                                               " seconds.");
                stalled.bytes = written;
                return stalled;
            }
            if (rc != 0) {
                IoResult failed = usbfs::fromLibusb(rc);
                // A cancelled transfer may have reached the printer in part: never a call to
                // repeat.
                if (failed.status == DeviceStatus::Interrupted)
                    failed.status = DeviceStatus::Failed;
                failed.bytes = written;
                return failed;
            }
        }
        IoResult result;
        result.bytes = written;
        return result;
    }

    IoResult readSome(std::uint8_t* buffer, std::size_t capacity) override
    {
        // A zero-size read returns at once without touching the bus.
        if (capacity == 0)
            return IoResult{};
        if (pending_.empty()) {
            if (route_.in == 0) {
                // A unidirectional printer never answers; wait the bound as a read would.
                std::this_thread::sleep_for(std::chrono::milliseconds(kReadBoundMs));
                return IoResult{};
            }
            // Whole packets only: a device that sends more than asked for overflows the
            // transfer and loses the packet. What does not fit waits for the next read.
            const std::size_t packets = (capacity + route_.inPacket - 1) / route_.inPacket;
            std::vector<std::uint8_t> chunk(packets * route_.inPacket);
            int transferred = 0;
            const int rc = libusb_bulk_transfer(handle_, route_.in, chunk.data(), static_cast<int>(chunk.size()),
                                                &transferred, kReadBoundMs);
            // A timeout is no error: the bytes that arrived before it are kept, possibly none, and
            // the read reports zero bytes.
            if (rc != 0 && rc != LIBUSB_ERROR_TIMEOUT)
                return usbfs::fromLibusb(rc);
            pending_.assign(chunk.begin(), chunk.begin() + std::max(transferred, 0));
        }
        // Queued bytes are served before any new transfer is made.
        IoResult result;
        result.bytes = std::min(capacity, pending_.size());
        std::memcpy(buffer, pending_.data(), result.bytes);
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(result.bytes));
        return result;
    }

    IoResult deviceId(std::uint8_t* buffer, std::size_t capacity) override
    {
        // The printer class's GET_DEVICE_ID: the same answer usblp's ioctl hands on, with the
        // same length prefix. A zeroed buffer ends the text where the printer stopped.
        std::array<std::uint8_t, 1024> raw{};
        // Request 0 of the printer class. wValue carries the configuration index, and wIndex
        // carries the interface number in the high byte and the alternate setting in the low byte.
        const int rc = libusb_control_transfer(
            handle_, kGetDeviceIdRequestType, 0,
            static_cast<std::uint16_t>(configIndex_), static_cast<std::uint16_t>(number_ << 8 | route_.alternate),
            raw.data(), static_cast<std::uint16_t>(raw.size()), kControlTimeoutMs);
        if (rc < 0)
            return usbfs::fromLibusb(rc);
        return placeDeviceId(usblp::deviceIdText(raw.data(), raw.size()), buffer, capacity);
    }

private:
    // Device to host, class request, to an interface.
    static constexpr std::uint8_t kGetDeviceIdRequestType = 0xA1;
    // 1 MiB, the largest single bulk transfer writeSome makes.
    static constexpr std::size_t kMaxTransfer = 1 << 20;
    // How long one read waits for the printer, and how long a read on a unidirectional route
    // sleeps.
    static constexpr int kReadBoundMs = 30;
    static constexpr unsigned kControlTimeoutMs = 5000;
    int fd_;
    libusb_device_handle* handle_;
    int number_;
    int configIndex_;
    Route route_;
    // Bytes received beyond what the caller could take; the next readSome returns them first.
    std::vector<std::uint8_t> pending_;
};

// The Busy result given when another driver or program has the printer.
IoResult heldByAnother()
{
    return failure(DeviceStatus::Busy, EBUSY, "The printer is in use by another program.");
}

}  // namespace

namespace usbfs {

// Relative to the /dev root: bus "1", device "4" gives "bus/usb/001/004".
std::string nodeName(std::string_view busnum, std::string_view devnum)
{
    return "bus/usb/" + threeDigits(busnum) + "/" + threeDigits(devnum);
}

// The result has one entry per node, in the same order. Only folders named by digits count as
// processes. Each fd link target is compared exactly with every node. Our own pid only sets self,
// and other processes add their comm name once per node. Folders that vanish or cannot be read add
// nothing.
std::vector<Holding> programsHolding(const std::string& procRoot, const std::vector<std::string>& nodes,
                                     int selfPid)
{
    std::vector<Holding> holders(nodes.size());
    if (nodes.empty())
        return holders;
    const std::string self = std::to_string(selfPid);
    forEachEntry(procRoot, [&](const fs::directory_entry& process) {
        const std::string pid = process.path().filename().string();
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos)
            return;
        std::string comm;
        forEachEntry(process.path() / "fd", [&](const fs::directory_entry& fd) {
            std::error_code linkError;
            const std::string target = fs::read_symlink(fd.path(), linkError).string();
            if (linkError)
                return;
            for (std::size_t i = 0; i < nodes.size(); ++i) {
                if (target != nodes[i])
                    continue;
                if (pid == self) {
                    holders[i].self = true;
                    continue;
                }
                // comm is read at most once per process, and only when it holds one of the nodes.
                if (comm.empty())
                    comm = readAttribute(process.path() / "comm");
                std::vector<std::string>& programs = holders[i].programs;
                if (!comm.empty() && std::find(programs.begin(), programs.end(), comm) == programs.end())
                    programs.push_back(comm);
            }
        });
    });
    return holders;
}

// No device, not found and I/O errors become Gone, busy becomes Busy, and interrupted becomes
// Interrupted. Every other code is Failed with the matching errno, and an unknown code is EIO. The
// message is the errno's strerror text.
IoResult fromLibusb(int error)
{
    int code = EIO;
    DeviceStatus status = DeviceStatus::Failed;
    switch (error) {
    case LIBUSB_ERROR_NO_DEVICE: code = ENODEV; status = DeviceStatus::Gone; break;
    case LIBUSB_ERROR_NOT_FOUND: code = ENOENT; status = DeviceStatus::Gone; break;
    case LIBUSB_ERROR_IO: code = EIO; status = DeviceStatus::Gone; break;
    case LIBUSB_ERROR_BUSY: code = EBUSY; status = DeviceStatus::Busy; break;
    case LIBUSB_ERROR_INTERRUPTED: code = EINTR; status = DeviceStatus::Interrupted; break;
    case LIBUSB_ERROR_ACCESS: code = EACCES; break;
    case LIBUSB_ERROR_TIMEOUT: code = ETIMEDOUT; break;
    case LIBUSB_ERROR_PIPE: code = EPIPE; break;
    case LIBUSB_ERROR_OVERFLOW: code = EOVERFLOW; break;
    case LIBUSB_ERROR_NO_MEM: code = ENOMEM; break;
    case LIBUSB_ERROR_NOT_SUPPORTED: code = ENOTSUP; break;
    case LIBUSB_ERROR_INVALID_PARAM: code = EINVAL; break;
    default: break;
    }
    return failure(status, code, std::strerror(code));
}

}  // namespace usbfs

// The mutex guards the lazy creation of usb in openThroughUsbfs; the context is exited with the
// bus.
struct UsbPrinterBus::Context {
    std::mutex mutex;
    libusb_context* usb = nullptr;
    ~Context()
    {
        if (usb)
            libusb_exit(usb);
    }
};

UsbPrinterBus::UsbPrinterBus(std::string sysfsRoot, std::string devRoot, std::string procRoot)
    : sysfsRoot_(std::move(sysfsRoot)),
      devRoot_(std::move(devRoot)),
      procRoot_(std::move(procRoot)),
      usblp_(sysfsRoot_, devRoot_),
      context_(std::make_unique<Context>())
{
}

UsbPrinterBus::~UsbPrinterBus() = default;

// Entries with a colon, such as "1-1:1.0", are interfaces. canonical follows the link so that the
// parent folder is the USB device, where busnum, devnum and product live. The path is
// "usb:<interface>:<busnum>:<devnum>", for example "usb:1-1:1.0:1:4". The alternate setting is
// read in decimal and the other codes in hex.
std::vector<UsbPrinterBus::Interface> UsbPrinterBus::interfaces() const
{
    std::vector<Interface> found;
    forEachEntry(fs::path(sysfsRoot_) / "bus/usb/devices", [&found](const fs::directory_entry& entry) {
        const std::string name = entry.path().filename().string();
        if (name.find(':') == std::string::npos)
            return;  // a device, not one of its interfaces
        std::error_code linkError;
        const fs::path interfaceDir = fs::canonical(entry.path(), linkError);
        if (linkError)
            return;  // left while we looked
        if (readNumber(interfaceDir / "bInterfaceClass", 16) != kPrinterClass)
            return;
        const fs::path deviceDir = interfaceDir.parent_path();
        Interface i;
        i.interface = name;
        i.busnum = readAttribute(deviceDir / "busnum");
        i.devnum = readAttribute(deviceDir / "devnum");
        if (i.busnum.empty() || i.devnum.empty())
            return;
        i.path = "usb:" + i.interface + ":" + i.busnum + ":" + i.devnum;
        std::error_code driverError;
        const fs::path driver = fs::read_symlink(interfaceDir / "driver", driverError);
        if (!driverError)
            i.driver = driver.filename().string();
        // Only an interface bound to usblp gets an lp node.
        if (i.driver == "usblp")
            i.lpNode = lpNodeOf(interfaceDir);
        i.product = readAttribute(deviceDir / "product");
        i.number = readNumber(interfaceDir / "bInterfaceNumber", 16);
        // A missing or unreadable alternate setting counts as 0.
        i.alternate = std::max(0, readNumber(interfaceDir / "bAlternateSetting", 10));
        i.protocol = readNumber(interfaceDir / "bInterfaceProtocol", 16);
        if (i.number < 0)
            return;
        found.push_back(std::move(i));
    });
    std::sort(found.begin(), found.end(),
              [](const Interface& x, const Interface& y) { return usblp::portPathLess(x.interface, y.interface); });
    return found;
}

std::vector<std::u16string> UsbPrinterBus::printerPaths()
{
    std::vector<std::u16string> paths;
    for (const Interface& i : interfaces())
        if (i.protocol != kProtocolIppOverUsb)
            paths.push_back(fromUtf8(i.path));
    return paths;
}

// A driver other than usblp, or none, is held by another program at once. A failure that is
// neither Gone nor Busy is returned as it is. Otherwise the interface is looked up again. If its
// driver is unchanged, the loop stops; if it changed, say from usblp to none, the new way is
// tried. After two failed attempts, a path that is gone reports ENOENT, and a present one reports
// Busy.
std::unique_ptr<Device> UsbPrinterBus::open(std::u16string_view path, OpenMode mode, IoResult* error)
{
    auto fail = [error](IoResult result) -> std::unique_ptr<Device> {
        if (error)
            *error = std::move(result);
        return nullptr;
    };
    const std::string wanted = toUtf8(path);
    auto lookUp = [&](Interface& into) {
        for (Interface& i : interfaces())
            if (i.path == wanted) {
                into = std::move(i);
                return true;
            }
        return false;
    };
    // The driver can change under us (the print system detaching usblp, say): a way that failed
    // because the driver went is tried once more the way the interface now allows.
    std::string triedDriver;
    for (int attempt = 0; attempt < 2; ++attempt) {
        Interface found;
        if (!lookUp(found))
            return fail(usblp::fromErrno(ENOENT));
        // The same driver again would fail the same way, so no second try is made.
        if (attempt > 0 && found.driver == triedDriver)
            break;
        triedDriver = found.driver;
        IoResult why;
        std::unique_ptr<Device> device;
        if (found.driver == "usblp")
            device = usblp_.open(path, mode, &why);
        else if (found.driver.empty())
            device = openThroughUsbfs(found, &why);
        else
            return fail(heldByAnother());
        if (device) {
            if (error)
                *error = IoResult{};
            return device;
        }
        if (why.status != DeviceStatus::Gone && why.status != DeviceStatus::Busy)
            return fail(std::move(why));
        // Kept so that the final report can pass on a Busy result with its own detail.
        if (error)
            *error = why;
    }
    Interface still;
    if (!lookUp(still))
        return fail(usblp::fromErrno(ENOENT));
    // Still present, still not ours to open: another program has it.
    if (error && error->status != DeviceStatus::Busy)
        *error = heldByAnother();
    return nullptr;
}

// Opens the usbfs node, retrying when a signal interrupts the call, and wraps the descriptor in a
// libusb handle. It checks that the attachment is still the same, chooses a route and finds the
// configuration index. Then it claims the interface and switches the alternate setting when
// needed. Each failure undoes what was done so far.
std::unique_ptr<Device> UsbPrinterBus::openThroughUsbfs(const Interface& found, IoResult* error)
{
    auto fail = [error](IoResult result) -> std::unique_ptr<Device> {
        if (error)
            *error = std::move(result);
        return nullptr;
    };
    const std::string node = (fs::path(devRoot_) / usbfs::nodeName(found.busnum, found.devnum)).string();
    int fd = -1;
    do {
        fd = ::open(node.c_str(), O_RDWR | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return fail(usblp::fromErrno(errno));

    libusb_context* usb = nullptr;
    {
        std::lock_guard lock(context_->mutex);
        if (!context_->usb) {
            // We open the node ourselves and hand libusb the descriptor: it need not scan the
            // system nor watch it.
            libusb_set_option(nullptr, LIBUSB_OPTION_NO_DEVICE_DISCOVERY);
            const int rc = libusb_init(&context_->usb);
            if (rc != 0) {
                // Left empty so that a later open tries to create the context again.
                context_->usb = nullptr;
                ::close(fd);
                return fail(usbfs::fromLibusb(rc));
            }
        }
        usb = context_->usb;
    }
    libusb_device_handle* handle = nullptr;
    int rc = libusb_wrap_sys_device(usb, static_cast<intptr_t>(fd), &handle);
    if (rc != 0) {
        ::close(fd);
        return fail(usbfs::fromLibusb(rc));
    }
    // Closes the handle before the descriptor it wraps; once the interface is claimed, the caller
    // must release it first, as done at the alternate-setting failure.
    auto abandon = [&](IoResult result) {
        libusb_close(handle);
        ::close(fd);
        return fail(std::move(result));
    };

    // The node names a bus and device number: make sure they still belong to this attachment.
    bool same = false;
    // The interface name in the path is the port, so a device number reused by a printer on
    // another port does not match.
    for (const Interface& i : interfaces())
        same = same || i.path == found.path;
    if (!same)
        return abandon(usblp::fromErrno(ENOENT));

    libusb_device* device = libusb_get_device(handle);
    libusb_config_descriptor* config = nullptr;
    rc = libusb_get_active_config_descriptor(device, &config);
    if (rc != 0)
        return abandon(usbfs::fromLibusb(rc));
    const Route route = chooseRoute(*config, found.number);
    const int configValue = config->bConfigurationValue;
    libusb_free_config_descriptor(config);
    if (route.out == 0)
        return abandon(failure(DeviceStatus::Failed, ENODEV, "The printer offers no way to send it data."));
    // GET_DEVICE_ID needs the zero-based index of the active configuration, not its
    // bConfigurationValue. The index stays 0 when no configuration matches or the device
    // descriptor cannot be read.
    int configIndex = 0;
    libusb_device_descriptor descriptor{};
    if (libusb_get_device_descriptor(device, &descriptor) == 0) {
        for (int c = 0; c < descriptor.bNumConfigurations; ++c) {
            libusb_config_descriptor* candidate = nullptr;
            if (libusb_get_config_descriptor(device, static_cast<std::uint8_t>(c), &candidate) != 0)
                continue;
            const bool match = candidate->bConfigurationValue == configValue;
            libusb_free_config_descriptor(candidate);
            if (match) {
                configIndex = c;
                break;
            }
        }
    }

    // Fails with EBUSY while usblp or another program holds the interface; nothing is detached.
    rc = libusb_claim_interface(handle, found.number);
    if (rc != 0)
        return abandon(usbfs::fromLibusb(rc));
    // The alternate setting is switched only when the chosen route's setting differs from the one
    // sysfs reported.
    if (route.alternate != found.alternate) {
        rc = libusb_set_interface_alt_setting(handle, found.number, route.alternate);
        if (rc != 0) {
            libusb_release_interface(handle, found.number);
            return abandon(usbfs::fromLibusb(rc));
        }
    }
    if (error)
        *error = IoResult{};
    return std::make_unique<UsbfsDevice>(fd, handle, found.number, configIndex, route);
}

// Collects each distinct usbfs and lp node once, with seen indexed like all. It asks
// programsHolding about all of them in one pass. Then it groups consecutive interfaces with the
// same bus and device number into one printer.
std::vector<UnusablePrinter> UsbPrinterBus::unusablePrinters()
{
    const std::vector<Interface> all = interfaces();
    // One look through /proc for every node a holder may have open.
    std::vector<std::string> nodes;
    auto nodeIndex = [&nodes](const std::string& node) {
        const auto at = std::find(nodes.begin(), nodes.end(), node);
        if (at != nodes.end())
            return static_cast<std::size_t>(at - nodes.begin());
        nodes.push_back(node);
        return nodes.size() - 1;
    };
    struct Seen {
        std::size_t usbfsNode;
        std::size_t lpNode = SIZE_MAX;
    };
    std::vector<Seen> seen;
    for (const Interface& i : all) {
        Seen s{nodeIndex((fs::path(devRoot_) / usbfs::nodeName(i.busnum, i.devnum)).string())};
        if (!i.lpNode.empty())
            s.lpNode = nodeIndex((fs::path(devRoot_) / i.lpNode).string());
        seen.push_back(s);
    }
    const auto holders = usbfs::programsHolding(procRoot_, nodes, static_cast<int>(::getpid()));
    // Only EACCES counts as closed; any other failure of access, such as a missing node, leaves
    // the node counted as open.
    auto openToUser = [&nodes](std::size_t node) { return ::access(nodes[node].c_str(), R_OK | W_OK) == 0 || errno != EACCES; };

    // One printer is one attachment; its interfaces are taken together.
    std::vector<UnusablePrinter> unusable;
    for (std::size_t first = 0; first < all.size();) {
        std::size_t end = first;
        bool usable = false;
        bool held = false;
        bool closed = false;
        UnusablePrinter printer;
        printer.product = all[first].product;
        std::vector<std::string> names;
        auto addNames = [&names](const std::vector<std::string>& more) {
            for (const std::string& name : more)
                if (std::find(names.begin(), names.end(), name) == names.end())
                    names.push_back(name);
        };
        // For usblp, a holding program makes the printer held and an unreadable lp node makes it
        // closed. For no driver, IPP interfaces are skipped. A usbfs claim held by ourselves alone
        // counts as usable, and any other driver counts as held.
        for (; end < all.size() && all[end].busnum == all[first].busnum && all[end].devnum == all[first].devnum; ++end) {
            const Interface& i = all[end];
            const Seen& s = seen[end];
            const bool byteStream = i.protocol != kProtocolIppOverUsb;
            if (i.driver == "usblp") {
                if (s.lpNode != SIZE_MAX && !holders[s.lpNode].programs.empty()) {
                    held = true;
                    addNames(holders[s.lpNode].programs);
                } else if (s.lpNode != SIZE_MAX && !openToUser(s.lpNode)) {
                    closed = true;
                } else if (byteStream) {
                    usable = true;
                }
            } else if (i.driver.empty()) {
                if (!byteStream)
                    continue;
                if (openToUser(s.usbfsNode))
                    usable = true;
                else
                    closed = true;
            } else if (i.driver == "usbfs" && holders[s.usbfsNode].self && holders[s.usbfsNode].programs.empty()) {
                usable = usable || byteStream;  // our own claim, while a job talks to it
            } else {
                held = true;
                if (i.protocol == kProtocolIppOverUsb)
                    printer.ippOverUsb = true;
                if (i.driver == "usbfs")
                    addNames(holders[s.usbfsNode].programs);
            }
        }
        // A printer that still offers a way in is listed; only one that offers none is named.
        if (!usable && (held || closed)) {
            // Held wins over closed: a printer with one interface held and another closed is
            // reported as HeldByProgram.
            printer.reason = held ? UnusablePrinter::Reason::HeldByProgram : UnusablePrinter::Reason::NoPermission;
            for (const std::string& name : names)
                printer.holder += (printer.holder.empty() ? "" : ", ") + name;
            unusable.push_back(std::move(printer));
        }
        first = end;
    }
    return unusable;
}

}  // namespace platform
