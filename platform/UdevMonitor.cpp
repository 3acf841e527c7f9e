/*
 * Wraps a libudev monitor on the daemon's "udev" source. open builds the context and the monitor,
 * fd exposes the monitor's socket for readiness watching, and drain turns each pending event into
 * a Uevent that changesDeviceTree judges. close drops both references, and open and the destructor
 * both run it first, so reopening does not leak the earlier monitor.
 */
#include "platform/UdevMonitor.h"

#include "platform/UeventMonitor.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <libudev.h>
#include <sys/socket.h>

namespace platform {

namespace {

const char* orEmpty(const char* text)
{
    return text ? text : "";
}

}  // namespace

UdevMonitor::~UdevMonitor()
{
    close();
}

bool UdevMonitor::daemonRuns(const std::string& runDir)
{
    std::error_code ec;
    // The error_code overload keeps a missing or unreadable directory from throwing; either case
    // counts as no daemon.
    return std::filesystem::exists(std::filesystem::path(runDir) / "control", ec);
}

bool UdevMonitor::open(std::string* error)
{
    close();
    // Each failing step reports errno's text and then closes, so a half-built monitor never stays
    // open.
    auto fail = [&](const char* what) {
        if (error)
            *error = std::string("Cannot watch for device changes through udev: ") + what + ": " + std::strerror(errno);
        close();
        return false;
    };
    udev_ = udev_new();
    if (!udev_)
        return fail("udev_new");
    monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    if (!monitor_)
        return fail("monitor");
    // A burst of plugging can queue many events; a larger queue loses fewer. Best effort.
    udev_monitor_set_receive_buffer_size(monitor_, 1 << 20);
    if (udev_monitor_enable_receiving(monitor_) < 0)
        return fail("enable");
    return true;
}

void UdevMonitor::close()
{
    if (monitor_)
        udev_monitor_unref(monitor_);
    if (udev_)
        udev_unref(udev_);
    monitor_ = nullptr;
    udev_ = nullptr;
}

int UdevMonitor::fd() const
{
    return monitor_ ? udev_monitor_get_fd(monitor_) : -1;
}

bool UdevMonitor::drain()
{
    if (!monitor_)
        return false;
    bool changed = false;
    // The monitor's socket is non-blocking: receiving ends when nothing is pending.
    while (udev_device* device = udev_monitor_receive_device(monitor_)) {
        Uevent event;
        event.action = orEmpty(udev_device_get_action(device));
        event.devPath = orEmpty(udev_device_get_devpath(device));
        event.subsystem = orEmpty(udev_device_get_subsystem(device));
        const std::string node = orEmpty(udev_device_get_devnode(device));
        // Strips the /dev/ prefix so devName takes the kernel's form: /dev/usb/lp0 becomes
        // usb/lp0. A node outside /dev is kept whole.
        event.devName = node.rfind("/dev/", 0) == 0 ? node.substr(5) : node;
        if (changesDeviceTree(event))
            changed = true;
        udev_device_unref(device);
    }
    // Events were lost when the queue overflowed: assume the tree changed.
    int pending = 0;
    socklen_t size = sizeof pending;
    // Reading SO_ERROR also clears the socket's pending error, so one overflow is counted once.
    if (getsockopt(fd(), SOL_SOCKET, SO_ERROR, &pending, &size) == 0 && pending == ENOBUFS)
        changed = true;
    return changed;
}

}  // namespace platform
