#pragma once
// A simulated printer that has taken both flash-mode commands and come back as "HP reflash",
// ready to take an image.

#include <gtest/gtest.h>

#include <string>

#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/sim/SimulatedBus.h"

inline int plugPrinterInFlashMode(platform::sim::SimulatedBus& bus, platform::VirtualClock& clock,
                                  platform::sim::PrinterConfig config = {})
{
    config.comeBackDelayMs = 0;
    const int id = bus.plug(config);
    {
        auto device = bus.open(bus.currentPath(id), platform::OpenMode::SharedReadWrite, nullptr);
        const std::string commands = "ds2.set 79744, 1;udw.srec_download;";
        EXPECT_TRUE(device && platform::writeAll(*device, reinterpret_cast<const std::uint8_t*>(commands.data()),
                                                 commands.size())
                                  .ok());
    }
    clock.advance(1);
    EXPECT_EQ(bus.mode(id), platform::sim::PrinterMode::Flash);
    return id;
}
