#pragma once
// Where the main window's device-change notices come from: each change of the device tree
// becomes one event of type Form1::deviceChangeEventType() posted to the window, which handles
// it in its own event handler like any other window event.

#include <QObject>

#include <functional>
#include <memory>
#include <string>

class QSocketNotifier;
class QTimer;

namespace platform {
class UeventMonitor;
}

// Posts one device-change notice to window.
void postDeviceChangeNotice(QObject* window);

// The kernel's uevents, read from a netlink socket: works with and without a udev daemon.
// Plugging one printer brings a burst of uevents over about half a second (the USB device, its
// interface, then the lp node). The window drops notices that arrive while it rebuilds, so a
// notice sent at the start of a burst could rebuild before the node exists and the one that
// matters would be dropped: the burst becomes one notice once the tree has been quiet for
// kQuietMs.
class UeventNotices : public QObject {
    Q_OBJECT
public:
    explicit UeventNotices(QObject* window);
    ~UeventNotices() override;
    // False, with the reason, when the socket cannot be opened; no notices then arrive.
    bool start(std::string* error = nullptr);
    // The same from another monitor (udev's, say): watches fd and calls drain() when it is
    // readable; drain() says whether the device tree changed. drain keeps the monitor alive.
    void startFrom(int fd, std::function<bool()> drain);

    static constexpr int kQuietMs = 300;

private:
    QObject* window_;
    std::unique_ptr<platform::UeventMonitor> monitor_;
    std::function<bool()> drain_;
    QSocketNotifier* notifier_ = nullptr;
    QTimer* quiet_ = nullptr;
};

// Asks changed() every interval and posts a notice each time it says the bus has changed (the
// simulated printers' pollChanges()).
class PolledNotices : public QObject {
    Q_OBJECT
public:
    PolledNotices(QObject* window, std::function<bool()> changed, int intervalMs);
    void start();

private:
    QObject* window_;
    std::function<bool()> changed_;
    QTimer* timer_;
};
