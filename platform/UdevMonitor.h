#pragma once
// Device-change notices from the udev daemon, where one runs (a desktop): its "udev" source
// sends each event after the rules have run, so access granted by a rule (uaccess) is in place
// by the time the printer list is rebuilt. Where no daemon runs (a bare system, a container)
// that source is silent: take the kernel's own group instead (UeventMonitor). The same Qt-free
// shape as UeventMonitor: watch fd() for readability and call drain().

#include <string>

struct udev;
struct udev_monitor;

namespace platform {

class UdevMonitor {
public:
    UdevMonitor() = default;
    ~UdevMonitor();
    UdevMonitor(const UdevMonitor&) = delete;
    UdevMonitor& operator=(const UdevMonitor&) = delete;

    // Whether a udev daemon serves this system: it keeps its control socket under runDir.
    static bool daemonRuns(const std::string& runDir = "/run/udev");

    // Opens the monitor; false, with the reason, when it cannot.
    bool open(std::string* error = nullptr);
    void close();
    bool isOpen() const { return monitor_ != nullptr; }
    int fd() const;

    // Reads every pending event without blocking. True when any of them changed the device tree
    // in the way changesDeviceTree (UeventMonitor.h) tells.
    bool drain();

private:
    udev* udev_ = nullptr;
    udev_monitor* monitor_ = nullptr;
};

}  // namespace platform
