/*
 * Hands out the process-wide clock: the steady system clock by default, or any clock set in its
 * place, held in an atomic pointer so threads can swap and read it.
 */
#include "platform/Clock.h"

#include <chrono>
#include <thread>

namespace platform {

std::uint32_t SystemClock::tickMs()
{
    using namespace std::chrono;
    // The steady clock never jumps when the wall time is changed; the 32-bit cast keeps only the
    // low bits of the count.
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<std::uint32_t>(ms);  // wraps, as the tick it stands in for does
}

void SystemClock::sleepMs(std::uint32_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

namespace {
SystemClock systemClock;
std::atomic<Clock*> currentClock{nullptr};
}  // namespace

Clock& clock()
{
    Clock* c = currentClock.load();
    // A null pointer, as at start or after setClock(nullptr), falls back to the system clock.
    return c ? *c : systemClock;
}

void setClock(Clock* c)
{
    currentClock.store(c);
}

}  // namespace platform
