/*
 * Publishes the run's progress and an urgent mark as launcher entry update signals on the session
 * bus, keyed by kAppUri and sent from kPath. Form1 turns its step and row into a done-of-total
 * count for show(), and end() or the destructor hides the bar afterwards. Every update passes
 * through send(), which finds the bus once, keeps it in bus_ and sets shown_ after the first
 * signal that goes out. urgent_ only ever turns on, so one failed row keeps the mark until the
 * destructor clears it.
 */
#include "ui/LauncherProgress.h"

#include <QDBusMessage>
#include <QFileInfo>

#include <algorithm>

#include "ui/Form1.h"

const char* const LauncherProgress::kAppUri = "application://com.velmor.fdu.desktop";

namespace {

const char kPath[] = "/com/velmor/fdu";
const char kInterface[] = "com.canonical.Unity.LauncherEntry";

// Whether a session bus can be there at all. Asking Qt for it starts a thread of its own for
// the bus, which a session without one (a service, a build container, a test) does not need.
bool sessionBusMayBeThere()
{
    // A single "unix:path=" address is checked by whether its socket file exists; an address list
    // (a ',' or ';') or any other non-empty address counts as possibly reachable.
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    const QLatin1String unixPath("unix:path=");
    if (address.startsWith(unixPath) && !address.contains(QLatin1Char(',')) && !address.contains(QLatin1Char(';')))
        return QFileInfo::exists(address.mid(unixPath.size()));
    if (!address.isEmpty())
        return true;
    // With no address set, the bus may still be at the usual socket, $XDG_RUNTIME_DIR/bus.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

}  // namespace

LauncherProgress::~LauncherProgress()
{
    if (shown_)
        send({{QStringLiteral("progress-visible"), false}, {QStringLiteral("urgent"), false}});
}

void LauncherProgress::useBus(const QDBusConnection& bus)
{
    bus_ = bus;
}

void LauncherProgress::show(int done, int total, bool failed)
{
    urgent_ = urgent_ || failed;
    // A zero or negative total shows an empty bar rather than dividing by zero; done beyond total
    // is clamped to a full bar.
    const double progress = total > 0 ? std::clamp(static_cast<double>(done) / total, 0.0, 1.0) : 0.0;
    send({{QStringLiteral("progress"), progress},
          {QStringLiteral("progress-visible"), true},
          {QStringLiteral("urgent"), urgent_}});
}

void LauncherProgress::end()
{
    if (!shown_)
        return;
    send({{QStringLiteral("progress-visible"), false}, {QStringLiteral("urgent"), urgent_}});
}

void LauncherProgress::send(const QVariantMap& properties)
{
    // The bus is looked up on the first send only and then kept, so a later send neither probes
    // the environment again nor asks Qt again.
    if (!bus_) {
        if (!sessionBusMayBeThere())
            return;
        bus_ = QDBusConnection::sessionBus();
    }
    if (!bus_->isConnected())
        return;
    QDBusMessage signal =
        QDBusMessage::createSignal(QLatin1String(kPath), QLatin1String(kInterface), QStringLiteral("Update"));
    signal << QString::fromLatin1(kAppUri) << properties;
    // shown_ records only a signal that actually went out, so end() and the destructor stay silent
    // when nothing reached the desktop.
    if (bus_->send(signal))
        shown_ = true;
}

void Form1::publishRunProgress(int param_Step, int param_Row, bool param_RowFailed)
{
    const int rows = FDUPrinterListBox->count();
    // The formula counts step from 1 and row from 0 over three steps per row: 4 rows, step 2, row
    // 1 gives 6 of 12, a half-full bar. With an empty list the total is 0 and the bar stays empty.
    launcherProgress.show((param_Step - 1) * rows + param_Row + 1, 3 * rows, param_RowFailed);
}

void Form1::endRunProgress()
{
    launcherProgress.end();
}
