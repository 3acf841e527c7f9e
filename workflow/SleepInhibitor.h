#pragma once
// Keeps the system from sleeping or shutting down while an update run is under way: a printer
// cut off in the middle of its image is left half-flashed. A systemd-logind inhibitor lock
// ("sleep:shutdown", mode "block") is held for as long as this object lives; without a system
// bus or logind there is nothing to hold, and the run goes on without it.

#include <QString>

class SleepInhibitor {
public:
    explicit SleepInhibitor(const QString& who);
    ~SleepInhibitor();
    SleepInhibitor(const SleepInhibitor&) = delete;
    SleepInhibitor& operator=(const SleepInhibitor&) = delete;

    // True when logind granted the lock.
    bool held() const { return fd_ >= 0; }

private:
    // logind keeps the lock until every copy of this descriptor is closed.
    int fd_ = -1;
};
