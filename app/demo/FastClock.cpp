#include "FastClock.h"

#include <thread>

FastClock::FastClock(std::uint32_t speedUp) : speedUp_(speedUp == 0 ? 1 : speedUp), start_(std::chrono::steady_clock::now())
{
}

std::uint32_t FastClock::tickMs()
{
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_);
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(elapsed.count()) * speedUp_);
}

void FastClock::sleepMs(std::uint32_t ms)
{
    // Rounded up, so that a short sleep still lets time move on.
    const std::uint32_t wallMs = (ms + speedUp_ - 1) / speedUp_;
    std::this_thread::sleep_for(std::chrono::milliseconds(wallMs));
}
