#pragma once
// The stand-in for the system's device-change notices: the kernel's uevent messages, read from a
// netlink socket bound to the kernel's own group. The kernel sends them whether or not a udev
// daemon runs, so this works on a desktop and in a bare system alike. Qt-free: the window
// watches fd() with a QSocketNotifier and calls drain() when it is readable.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// One kernel uevent message: "ACTION@DEVPATH" then NUL-separated KEY=VALUE pairs.
struct Uevent {
    std::string action;     // add, remove, change, move, bind, unbind, ...
    std::string devPath;    // /devices/...
    std::string subsystem;  // usb, usbmisc, ...
    std::string devName;    // usb/lp0, when the device has a node
};

// Reads one message; nullopt when it is not a kernel uevent (for example a udev daemon's
// "libudev" message) or is malformed.
std::optional<Uevent> parseUevent(std::string_view message);

// Whether the event changes the device tree in a way the printer list must follow: a device of
// any kind added, removed or renamed, or a USB device changed.
bool changesDeviceTree(const Uevent& event);

class UeventMonitor {
public:
    UeventMonitor() = default;
    ~UeventMonitor();
    UeventMonitor(const UeventMonitor&) = delete;
    UeventMonitor& operator=(const UeventMonitor&) = delete;

    // Opens and binds the socket. On failure (no netlink in a sandbox, say) returns false and,
    // when error is given, says why; the monitor then stays closed and drain() does nothing.
    bool open(std::string* error = nullptr);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    // The socket to watch for readability; -1 when closed.
    int fd() const { return fd_; }

    // Reads every pending message without blocking. True when any of them changed the device
    // tree (changesDeviceTree), or when messages were lost because the socket's queue overflowed.
    bool drain();

private:
    int fd_ = -1;
};

}  // namespace platform
