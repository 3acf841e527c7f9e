/*
 * Turns device changes into one custom event posted to the window, of the type that Form1 names.
 * UeventNotices drains a monitor's descriptor whenever it becomes readable and restarts a
 * single-shot quiet timer. A burst of changes therefore gives one notice, kQuietMs after the last
 * one. start must succeed before anything is watched. PolledNotices instead asks a callback on a
 * fixed interval. Both objects are parented to the window.
 */
#include "workflow/DeviceChangeNotices.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>
#include <QTimer>

#include "platform/UeventMonitor.h"
#include "ui/Form1.h"

void postDeviceChangeNotice(QObject* window)
{
    // postEvent takes ownership of the event and delivers it later on the window's thread.
    QCoreApplication::postEvent(window, new QEvent(static_cast<QEvent::Type>(Form1::deviceChangeEventType())));
}

UeventNotices::UeventNotices(QObject* window)
    : QObject(window), window_(window), monitor_(std::make_unique<platform::UeventMonitor>())
{
}

UeventNotices::~UeventNotices() = default;

bool UeventNotices::start(std::string* error)
{
    if (!monitor_->open(error))
        return false;
    // The monitor captured here is owned through monitor_ by this object, which also owns the
    // notifier that calls drain.
    startFrom(monitor_->fd(), [monitor = monitor_.get()] { return monitor->drain(); });
    return true;
}

void UeventNotices::startFrom(int fd, std::function<bool()> drain)
{
    drain_ = std::move(drain);
    quiet_ = new QTimer(this);
    quiet_->setSingleShot(true);
    quiet_->setInterval(kQuietMs);
    connect(quiet_, &QTimer::timeout, this, [this] { postDeviceChangeNotice(window_); });
    notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        // Only a drain that reports a change restarts the timer, and each restart pushes the
        // notice back.
        if (drain_())
            quiet_->start();
    });
}

PolledNotices::PolledNotices(QObject* window, std::function<bool()> changed, int intervalMs)
    : QObject(window), window_(window), changed_(std::move(changed)), timer_(new QTimer(this))
{
    timer_->setInterval(intervalMs);
    connect(timer_, &QTimer::timeout, this, [this] {
        // An empty callback makes the timer do nothing.
        if (changed_ && changed_())
            postDeviceChangeNotice(window_);
    });
}

void PolledNotices::start()
{
    timer_->start();
}
