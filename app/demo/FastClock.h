#pragma once
// A clock for the demo that runs faster than the wall clock, so that the run's 10-second polls,
// its 3-second pause and a 180-second give-up pass in a fraction of that time.

#include <chrono>
#include <cstdint>

#include "platform/Clock.h"

class FastClock final : public platform::Clock {
public:
    explicit FastClock(std::uint32_t speedUp);
    std::uint32_t tickMs() override;
    void sleepMs(std::uint32_t ms) override;

    // Converts wall-clock milliseconds into this clock's milliseconds.
    std::uint32_t fromWallMs(std::uint32_t wallMs) const { return wallMs * speedUp_; }

private:
    std::uint32_t speedUp_;
    std::chrono::steady_clock::time_point start_;
};
