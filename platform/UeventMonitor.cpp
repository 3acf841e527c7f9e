#include "platform/UeventMonitor.h"

#include <array>
#include <cerrno>
#include <cstring>

#include <linux/netlink.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {
// The kernel's multicast group; group 2 carries the udev daemon's re-broadcasts, which need
// the daemon.
constexpr unsigned kKernelGroup = 1;
}  // namespace

std::optional<Uevent> parseUevent(std::string_view message)
{
    const std::size_t headerEnd = message.find('\0');
    const std::string_view header = message.substr(0, headerEnd);
    const std::size_t at = header.find('@');
    if (at == std::string_view::npos || at == 0)
        return std::nullopt;
    Uevent event;
    event.action = std::string(header.substr(0, at));
    event.devPath = std::string(header.substr(at + 1));
    if (headerEnd == std::string_view::npos)
        return event;
    std::string_view rest = message.substr(headerEnd + 1);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\0');
        const std::string_view pair = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        const std::size_t eq = pair.find('=');
        if (eq == std::string_view::npos)
            continue;
        const std::string_view key = pair.substr(0, eq);
        const std::string_view value = pair.substr(eq + 1);
        if (key == "ACTION")
            event.action = std::string(value);
        else if (key == "DEVPATH")
            event.devPath = std::string(value);
        else if (key == "SUBSYSTEM")
            event.subsystem = std::string(value);
        else if (key == "DEVNAME")
            event.devName = std::string(value);
    }
    return event;
}

bool changesDeviceTree(const Uevent& event)
{
    if (event.action == "add" || event.action == "remove" || event.action == "move")
        return true;
    // Batteries, displays and disks report "change" every so often; a rebuild of the printer
    // list for each would wipe the user's ticks. Only USB devices' own changes count.
    return event.action == "change" && (event.subsystem == "usb" || event.subsystem == "usbmisc");
}

UeventMonitor::~UeventMonitor()
{
    close();
}

bool UeventMonitor::open(std::string* error)
{
    close();
    const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_KOBJECT_UEVENT);
    if (fd < 0) {
        if (error)
            *error = std::string("Cannot watch for device changes: ") + std::strerror(errno);
        return false;
    }
    // A burst of plugging can queue many messages; a larger queue loses fewer. Best effort.
    const int queueBytes = 1 << 20;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &queueBytes, sizeof queueBytes);

    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = kKernelGroup;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0) {
        if (error)
            *error = std::string("Cannot watch for device changes: ") + std::strerror(errno);
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void UeventMonitor::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool UeventMonitor::drain()
{
    if (fd_ < 0)
        return false;
    bool changed = false;
    std::array<char, 16384> buffer;
    for (;;) {
        sockaddr_nl sender{};
        iovec io{buffer.data(), buffer.size()};
        msghdr header{};
        header.msg_name = &sender;
        header.msg_namelen = sizeof sender;
        header.msg_iov = &io;
        header.msg_iovlen = 1;
        const ssize_t n = ::recvmsg(fd_, &header, MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // The queue overflowed: messages were lost, so assume the tree changed.
            if (errno == ENOBUFS) {
                changed = true;
                continue;
            }
            break;  // EAGAIN: nothing more pending
        }
        if (n == 0)
            break;
        // Only the kernel (port 0) speaks for the device tree; anything else is ignored.
        if (sender.nl_pid != 0)
            continue;
        const auto event = parseUevent(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
        if (event && changesDeviceTree(*event))
            changed = true;
    }
    return changed;
}

}  // namespace platform
