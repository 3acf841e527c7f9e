#pragma once
// The run's progress where the desktop shows it: task bars and docks read the launcher entry
// signal ("com.canonical.Unity.LauncherEntry", member "Update") on the session bus, keyed by
// the desktop entry, so the progress and an urgent mark show with the window minimised.
// Without a session bus nothing is sent and nothing is said.

#include <QDBusConnection>
#include <QString>
#include <QVariantMap>

#include <optional>

class LauncherProgress {
public:
    // The desktop entry the signal names; it must match the installed desktop file.
    static const char* const kAppUri;

    LauncherProgress() = default;
    // Clears what it has shown, so that no bar or mark outlives the program.
    ~LauncherProgress();
    LauncherProgress(const LauncherProgress&) = delete;
    LauncherProgress& operator=(const LauncherProgress&) = delete;

    // Sends on bus instead of the session bus (a private bus in tests).
    void useBus(const QDBusConnection& bus);

    // done of total steps; a failed row marks the entry urgent until the program ends.
    void show(int done, int total, bool failed);
    // The run has ended: the bar goes, an urgent mark stays. Nothing when nothing was shown.
    void end();

private:
    void send(const QVariantMap& properties);

    std::optional<QDBusConnection> bus_;
    bool urgent_ = false;
    bool shown_ = false;
};
