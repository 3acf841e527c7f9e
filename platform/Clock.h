#pragma once
// The millisecond tick and the pause that the printer link and the update run time themselves
// with. Tests and the demo put a virtual clock in place of the real one, so that a 190-second
// wait takes no real time and is exact.

#include <atomic>
#include <cstdint>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since some start; 32 bits, so it wraps after about 49.7 days.
    virtual std::uint32_t tickMs() = 0;
    // Pauses the calling thread.
    virtual void sleepMs(std::uint32_t ms) = 0;
};

// The system's monotonic clock and a real sleep.
class SystemClock final : public Clock {
public:
    std::uint32_t tickMs() override;
    void sleepMs(std::uint32_t ms) override;
};

// Time that moves only when someone sleeps or the test advances it. Safe to use from several
// threads.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(std::uint32_t startMs = 0) : now_(startMs) {}
    std::uint32_t tickMs() override { return now_.load(); }
    void sleepMs(std::uint32_t ms) override { now_.fetch_add(ms); }
    void advance(std::uint32_t ms) { now_.fetch_add(ms); }

private:
    std::atomic<std::uint32_t> now_;
};

// The clock in use by the whole process; the system clock until another is set.
Clock& clock();
// Not owned. nullptr goes back to the system clock.
void setClock(Clock* clock);

// Shorthands for the two calls everything uses.
inline std::uint32_t tickCount() { return clock().tickMs(); }
inline void sleep(std::uint32_t ms) { clock().sleepMs(ms); }

}  // namespace platform
