#include "workflow/SleepInhibitor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A logind that does not answer must not hold up the run for the bus's 25-second default.
constexpr int kCallTimeoutMs = 2000;

// Whether a system bus can be there at all. Asking Qt for it starts a thread of its own for the
// bus, which a machine without one (a bare VM, a build container) does not need.
bool systemBusMayBeThere()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SYSTEM_BUS_ADDRESS"))
        return true;
    return QFileInfo::exists(QStringLiteral("/run/dbus/system_bus_socket")) ||
           QFileInfo::exists(QStringLiteral("/var/run/dbus/system_bus_socket"));
}

}  // namespace

SleepInhibitor::SleepInhibitor(const QString& who)
{
    if (!systemBusMayBeThere())
        return;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"),
                                                       QStringLiteral("/org/freedesktop/login1"),
                                                       QStringLiteral("org.freedesktop.login1.Manager"),
                                                       QStringLiteral("Inhibit"));
    call << QStringLiteral("sleep:shutdown") << who
         << QStringLiteral("Printer firmware is being updated; cut short, a printer is left unusable")
         << QStringLiteral("block");
    const QDBusReply<QDBusUnixFileDescriptor> reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (!reply.isValid() || !reply.value().isValid())
        return;
    // The reply's own copy closes with the reply; this one stays open until the run ends.
    fd_ = ::fcntl(reply.value().fileDescriptor(), F_DUPFD_CLOEXEC, 0);
}

SleepInhibitor::~SleepInhibitor()
{
    if (fd_ >= 0)
        ::close(fd_);
}
