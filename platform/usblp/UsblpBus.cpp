#include "platform/usblp/UsblpBus.h"

#include "platform/Text.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <csignal>
#include <mutex>

// The driver's device-ID request; no uapi header ships it.
#define FDU_LPIOC_GET_DEVICE_ID(len) _IOC(_IOC_READ, 'P', 1, len)

namespace platform {

namespace fs = std::filesystem;

namespace usblp {

namespace {

constexpr std::size_t kShortestPlausibleId = 14;  // what printing systems take as the least sane length

std::size_t prefixLength(const std::uint8_t* raw, std::size_t size)
{
    const std::size_t bigEndian = (std::size_t{raw[0]} << 8) | raw[1];
    if (bigEndian <= size && bigEndian >= kShortestPlausibleId)
        return bigEndian;
    const std::size_t littleEndian = (std::size_t{raw[1]} << 8) | raw[0];
    if (littleEndian <= size && littleEndian >= kShortestPlausibleId)
        return littleEndian;
    return std::min(bigEndian, size);
}

}  // namespace

std::string_view deviceIdText(const std::uint8_t* raw, std::size_t size)
{
    if (raw == nullptr || size <= 2)
        return {};
    // Whether the prefix counts itself or not, the text ends by the prefix's count plus two:
    // the driver copies no more than the count, and the rest of the zeroed buffer ends the
    // text at its first zero byte.
    const std::size_t end = std::min(size, prefixLength(raw, size) + 2);
    const char* text = reinterpret_cast<const char*>(raw) + 2;
    const std::size_t limit = end - 2;
    const void* zero = std::memchr(text, 0, limit);
    const std::size_t length = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - text) : limit;
    return std::string_view(text, length);
}

IoResult fromErrno(int error)
{
    DeviceStatus status = DeviceStatus::Failed;
    switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case EIO:
        status = DeviceStatus::Gone;
        break;
    case EBUSY:
        status = DeviceStatus::Busy;
        break;
    case EINTR:
        status = DeviceStatus::Interrupted;
        break;
    default:
        break;
    }
    return failure(status, error, std::strerror(error));
}

// Without access to the printers the list simply stays empty, which tells the user nothing;
// say once, on standard error, what gives access.
static void reportMissingPermission(const std::string& node)
{
    static std::atomic<bool> reported{false};
    if (reported.exchange(true))
        return;
    std::fprintf(stderr,
                 "fdu: no permission to open the USB printer %s: install the fdu package (its udev rule "
                 "70-fdu-usb-printers.rules gives the user at the seat access), or join the group of the "
                 "node (usually 'lp': sudo usermod -aG lp $USER) and log in again\n",
                 node.c_str());
}

bool portPathLess(std::string_view a, std::string_view b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            std::size_t ei = i;
            std::size_t ej = j;
            while (ei < a.size() && a[ei] == '0')
                ++ei;
            while (ej < b.size() && b[ej] == '0')
                ++ej;
            std::size_t di = ei;
            std::size_t dj = ej;
            while (di < a.size() && isDigit(a[di]))
                ++di;
            while (dj < b.size() && isDigit(b[dj]))
                ++dj;
            const std::string_view na = a.substr(ei, di - ei);
            const std::string_view nb = b.substr(ej, dj - ej);
            if (na.size() != nb.size())
                return na.size() < nb.size();
            if (na != nb)
                return na < nb;
            i = di;
            j = dj;
            continue;
        }
        // ':' ends the port path, so a device sorts before the ones behind its ports.
        auto rank = [](char c) { return c == ':' ? -1 : static_cast<int>(static_cast<unsigned char>(c)); };
        if (a[i] != b[j])
            return rank(a[i]) < rank(b[j]);
        ++i;
        ++j;
    }
    return a.size() - i < b.size() - j;
}

int writeStallSignal()
{
    // Past the real-time signals the C library keeps for itself; nothing else here uses it.
    return SIGRTMIN + 4;
}

}  // namespace usblp

namespace {

std::string readAttribute(const fs::path& file)
{
    std::ifstream in(file);
    std::string value;
    std::getline(in, value);
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r' || value.back() == ' '))
        value.pop_back();
    return value;
}

// DEVNAME from a node's uevent file: where the node lives under /dev.
std::string devNameOf(const fs::path& node)
{
    std::ifstream in(node / "uevent");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("DEVNAME=", 0) == 0)
            return line.substr(8);
    return "usb/" + node.filename().string();
}

// An open file descriptor that is closed on every way out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// ---- the stall limit of a write ----------------------------------------------------------

thread_local volatile std::sig_atomic_t stallSignalled = 0;

void onStallSignal(int)
{
    stallSignalled = 1;
}

void installStallHandler()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction action {};
        action.sa_handler = onStallSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;  // no SA_RESTART: the write has to come back
        ::sigaction(usblp::writeStallSignal(), &action, nullptr);
    });
}

// The calling thread's timer, made at its first write and deleted when the thread ends.
class ThreadStallTimer {
public:
    ThreadStallTimer() = default;
    ThreadStallTimer(const ThreadStallTimer&) = delete;
    ThreadStallTimer& operator=(const ThreadStallTimer&) = delete;
    ~ThreadStallTimer()
    {
        if (created_)
            ::timer_delete(id_);
    }

    // The first expiry after limitMs, then one every kStallRepeatMs: a signal that comes just
    // before the write starts is taken by the handler and cuts nothing, and the next one does.
    bool arm(std::uint32_t limitMs)
    {
        if (!created_) {
            sigevent event{};
            event.sigev_notify = SIGEV_THREAD_ID;
            event.sigev_signo = usblp::writeStallSignal();
            event._sigev_un._tid = ::gettid();
            if (::timer_create(CLOCK_MONOTONIC, &event, &id_) != 0)
                return false;
            created_ = true;
        }
        itimerspec spec{};
        spec.it_value.tv_sec = limitMs / 1000;
        spec.it_value.tv_nsec = static_cast<long>(limitMs % 1000) * 1'000'000L;
        if (limitMs == 0)
            spec.it_value.tv_nsec = 1;  // an all-zero value would disarm it
        spec.it_interval.tv_nsec = static_cast<long>(usblp::kStallRepeatMs) * 1'000'000L;
        return ::timer_settime(id_, 0, &spec, nullptr) == 0;
    }

    void disarm()
    {
        if (!created_)
            return;
        const itimerspec zero{};
        ::timer_settime(id_, 0, &zero, nullptr);
    }

private:
    timer_t id_{};
    bool created_ = false;
};

thread_local ThreadStallTimer stallTimer;

// For the length of one write: the timer armed and its signal let in; afterwards the thread's
// signal mask as it was, the timer off, and no stall signal left pending for a later write.
class StallWatch {
public:
    explicit StallWatch(std::uint32_t limitMs)
    {
        installStallHandler();
        stallSignalled = 0;
        sigemptyset(&stallSet_);
        sigaddset(&stallSet_, usblp::writeStallSignal());
        armed_ = stallTimer.arm(limitMs);
        armError_ = armed_ ? 0 : errno;
        ::pthread_sigmask(SIG_UNBLOCK, &stallSet_, &previous_);
    }
    ~StallWatch()
    {
        ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
        stallTimer.disarm();
        if (sigismember(&previous_, usblp::writeStallSignal()) == 1) {
            const timespec none{};
            while (::sigtimedwait(&stallSet_, nullptr, &none) > 0) {
            }
        }
    }
    StallWatch(const StallWatch&) = delete;
    StallWatch& operator=(const StallWatch&) = delete;

    bool armed() const { return armed_; }
    int armError() const { return armError_; }
    bool stalled() const { return stallSignalled != 0; }

private:
    sigset_t stallSet_{};
    sigset_t previous_{};
    bool armed_ = false;
    int armError_ = 0;
};

class UsblpDevice final : public Device {
public:
    explicit UsblpDevice(std::uint32_t writeStallLimitMs) : writeStallLimitMs_(writeStallLimitMs) {}
    ~UsblpDevice() override
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    void adopt(int fd) { fd_ = fd; }
    UsblpDevice(const UsblpDevice&) = delete;
    UsblpDevice& operator=(const UsblpDevice&) = delete;

    // One write, never repeated here: see writeAll. The driver reports progress only when the
    // call returns, so the limit bounds the whole call; any working printer takes a block of
    // 80 KiB in well under a second, so a call still waiting at the limit means the printer has
    // taken next to nothing for all of it.
    IoResult writeSome(const std::uint8_t* data, std::size_t size) override
    {
        if (size == 0)
            return IoResult{};
        ssize_t n = 0;
        int writeError = 0;
        bool stalled = false;
        {
            StallWatch watch(writeStallLimitMs_);
            // Without its limit a write could wait for ever: nothing is written then.
            if (!watch.armed())
                return failure(DeviceStatus::Failed, watch.armError(),
                               std::string("The write to the printer could not be bounded in time: ") +
                                   std::strerror(watch.armError()));
            n = ::write(fd_, data, size);
            writeError = errno;
            stalled = watch.stalled();
        }
        if (n < 0) {
            if (writeError == EINTR && stalled)
                return stalledWrite(writeStallLimitMs_, 0);
            return usblp::fromErrno(writeError);
        }
        if (static_cast<std::size_t>(n) < size && stalled)
            return stalledWrite(writeStallLimitMs_, static_cast<std::size_t>(n));
        IoResult result;
        result.bytes = static_cast<std::size_t>(n);
        return result;
    }

    IoResult readSome(std::uint8_t* buffer, std::size_t capacity) override
    {
        // The driver's read blocks for ever when the printer sends nothing; only poll is bounded.
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, kReadPollMs);
        if (ready < 0)
            return errno == EINTR ? IoResult{} : usblp::fromErrno(errno);
        if (ready == 0)
            return IoResult{};
        if (p.revents & POLLIN) {
            for (;;) {
                const ssize_t n = ::read(fd_, buffer, capacity);
                if (n >= 0) {
                    IoResult result;
                    result.bytes = static_cast<std::size_t>(n);
                    return result;
                }
                if (errno != EINTR)
                    return usblp::fromErrno(errno);
            }
        }
        if (p.revents & (POLLHUP | POLLERR))
            return usblp::fromErrno(ENODEV);
        if (p.revents & POLLNVAL)
            return usblp::fromErrno(EBADF);
        return IoResult{};
    }

    IoResult deviceId(std::uint8_t* buffer, std::size_t capacity) override
    {
        // The driver keeps at most 1023 bytes of the ID; a zeroed buffer ends the text where
        // the driver stopped copying.
        std::array<std::uint8_t, 1024> raw{};
        int rc = 0;
        do {
            rc = ::ioctl(fd_, FDU_LPIOC_GET_DEVICE_ID(raw.size()), raw.data());
        } while (rc < 0 && errno == EINTR);
        if (rc < 0)
            return usblp::fromErrno(errno);
        return placeDeviceId(usblp::deviceIdText(raw.data(), raw.size()), buffer, capacity);
    }

private:
    static constexpr int kReadPollMs = 30;
    int fd_ = -1;
    std::uint32_t writeStallLimitMs_;
};

}  // namespace

UsblpBus::UsblpBus(std::string sysfsRoot, std::string devRoot, std::uint32_t writeStallLimitMs)
    : sysfsRoot_(std::move(sysfsRoot)), devRoot_(std::move(devRoot)), writeStallLimitMs_(writeStallLimitMs)
{
}

std::vector<UsblpBus::Attachment> UsblpBus::attachments() const
{
    std::vector<Attachment> found;
    std::error_code ec;
    const fs::path classDir = fs::path(sysfsRoot_) / "class" / "usbmisc";
    for (const fs::directory_entry& entry : fs::directory_iterator(classDir, ec)) {
        const std::string node = entry.path().filename().string();
        if (node.rfind("lp", 0) != 0)
            continue;
        std::error_code linkError;
        const fs::path interfaceDir = fs::canonical(entry.path() / "device", linkError);
        if (linkError)
            continue;  // left while we looked
        // usbmisc holds other drivers' nodes too; printers are interface class 7.
        if (readAttribute(interfaceDir / "bInterfaceClass") != "07")
            continue;
        const fs::path deviceDir = interfaceDir.parent_path();
        Attachment a;
        a.node = node;
        a.devName = devNameOf(entry.path());
        a.interface = interfaceDir.filename().string();
        a.busnum = readAttribute(deviceDir / "busnum");
        a.devnum = readAttribute(deviceDir / "devnum");
        if (a.busnum.empty() || a.devnum.empty())
            continue;
        a.path = "usb:" + a.interface + ":" + a.busnum + ":" + a.devnum;
        found.push_back(std::move(a));
    }
    std::sort(found.begin(), found.end(), [](const Attachment& x, const Attachment& y) {
        if (x.interface != y.interface)
            return usblp::portPathLess(x.interface, y.interface);
        return usblp::portPathLess(x.node, y.node);
    });
    return found;
}

std::vector<std::u16string> UsblpBus::printerPaths()
{
    std::vector<std::u16string> paths;
    for (const Attachment& a : attachments())
        paths.push_back(fromUtf8(a.path));
    return paths;
}

std::unique_ptr<Device> UsblpBus::open(std::u16string_view path, OpenMode mode, IoResult* error)
{
    auto fail = [error](IoResult result) -> std::unique_ptr<Device> {
        if (error)
            *error = std::move(result);
        return nullptr;
    };
    const std::string wanted = toUtf8(path);
    auto resolve = [&]() -> std::string {
        for (const Attachment& a : attachments())
            if (a.path == wanted)
                return a.devName;
        return {};
    };
    const std::string devName = resolve();
    if (devName.empty())
        return fail(usblp::fromErrno(ENOENT));

    // Blocking writes only: with O_NONBLOCK the driver may drop accepted bytes at close.
    const int flags = (mode == OpenMode::ExclusiveWriteOnly ? O_WRONLY : O_RDWR) | O_CLOEXEC | O_NOCTTY;
    const std::string node = (fs::path(devRoot_) / devName).string();
    int opened = -1;
    do {
        opened = ::open(node.c_str(), flags);
    } while (opened < 0 && errno == EINTR);
    if (opened < 0) {
        const int openError = errno;
        if (openError == EACCES || openError == EPERM)
            usblp::reportMissingPermission(node);
        return fail(usblp::fromErrno(openError));
    }
    // Owned from here on: the re-check below reads sysfs and may throw.
    FileDescriptor fd(opened);

    // The node name may have gone to another attachment between the lookup and the open.
    if (resolve() != devName)
        return fail(usblp::fromErrno(ENOENT));
    auto device = std::make_unique<UsblpDevice>(writeStallLimitMs_);
    device->adopt(fd.release());
    if (error)
        *error = IoResult{};
    return device;
}

}  // namespace platform
