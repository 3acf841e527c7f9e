#pragma once
// What every printer-link test starts from: a virtual clock, a simulated bus, a recorder for
// the "FDU App" error box, and the link's module-wide state back at zero.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/ErrorBox.h"
#include "platform/sim/SimulatedBus.h"
#include "printer_link/PrinterLink.h"

struct ShownErrorBox {
    std::u16string text;
    std::u16string caption;
};

class LinkTest : public ::testing::Test {
protected:
    explicit LinkTest(std::uint32_t startTick = 1'000'000) : clock(startTick)
    {
        platform::setClock(&clock);
        platform::setDeviceBus(&bus);
        platform::setErrorBoxHook([this](const std::u16string& text, const std::u16string& caption) {
            errorBoxes.push_back({text, caption});
        });
        Lib_SetUSBDeviceFilePath(0, nullptr);
        gUSBPrinterDeviceCount = 0;
        std::memset(gPrinterDeviceID, 0, sizeof gPrinterDeviceID);
        std::memset(gPrinterStatusName, 0, sizeof gPrinterStatusName);
        std::memset(&gUSBPrinterClassDeviceInfo, 0, sizeof gUSBPrinterClassDeviceInfo);
    }

    ~LinkTest() override
    {
        platform::setErrorBoxHook(nullptr);
        platform::setDeviceBus(nullptr);
        platform::setClock(nullptr);
    }

    // Makes a printer the current device, as the workflow does before it talks to one.
    void useCurrentPath(const std::u16string& path) { Lib_SetUSBDeviceFilePath(1, path.c_str()); }
    void usePrinter(int id) { useCurrentPath(bus.currentPath(id)); }

    // Plugs a printer and makes it the current device; the one a table row before left behind
    // (replacing, when not 0) is unplugged first.
    int plugAndUse(const platform::sim::PrinterConfig& config, int replacing = 0)
    {
        if (replacing)
            bus.unplug(replacing);
        const int id = bus.plug(config);
        usePrinter(id);
        return id;
    }

    // A printer whose device ID is exactly these bytes.
    int plugWithId(const std::string& rawId)
    {
        platform::sim::PrinterConfig config;
        config.rawDeviceId = rawId;
        return bus.plug(config);
    }

    static std::u16string currentPath() { return gUSBDeviceFilePath; }

    platform::VirtualClock clock;
    platform::sim::SimulatedBus bus;
    std::vector<ShownErrorBox> errorBoxes;
};

// One scripted device on a bus of one path, for what the simulated printers do not do: a
// device layer that throws, writes that fail, a device-ID call that misreports its length.
class ScriptedBus final : public platform::DeviceBus {
public:
    static constexpr char16_t kPath[] = u"scripted:1";

    std::function<platform::IoResult(std::uint8_t*, std::size_t)> deviceId = [](std::uint8_t*, std::size_t) {
        return platform::failure(platform::DeviceStatus::Failed, 5, "no device ID");
    };
    std::function<platform::IoResult(const std::uint8_t*, std::size_t)> writeSome = [](const std::uint8_t*,
                                                                                       std::size_t size) {
        platform::IoResult r;
        r.bytes = size;
        return r;
    };
    std::function<platform::IoResult()> readSome = [] {
        platform::sleep(20);
        return platform::IoResult{};
    };
    bool throwOnList = false;
    bool throwOnOpen = false;
    std::optional<platform::IoResult> openFailure;  // every open of the path fails so
    std::vector<std::string> writes;

    std::vector<std::u16string> printerPaths() override
    {
        if (throwOnList)
            throw std::runtime_error("The printer list could not be read.");
        return {kPath};
    }

    std::unique_ptr<platform::Device> open(std::u16string_view path, platform::OpenMode, platform::IoResult* error) override
    {
        if (throwOnOpen)
            throw std::runtime_error("The device layer broke.");
        if (openFailure && path == kPath) {
            if (error)
                *error = *openFailure;
            return nullptr;
        }
        if (path != kPath) {
            if (error)
                *error = platform::failure(platform::DeviceStatus::Gone, 2, "No such device.");
            return nullptr;
        }
        return std::make_unique<ScriptedDevice>(*this);
    }

private:
    class ScriptedDevice final : public platform::Device {
    public:
        explicit ScriptedDevice(ScriptedBus& bus) : bus_(bus) {}
        platform::IoResult writeSome(const std::uint8_t* data, std::size_t size) override
        {
            platform::IoResult r = bus_.writeSome(data, size);
            if (r.ok())
                bus_.writes.emplace_back(reinterpret_cast<const char*>(data), r.bytes);
            return r;
        }
        platform::IoResult readSome(std::uint8_t*, std::size_t) override { return bus_.readSome(); }
        platform::IoResult deviceId(std::uint8_t* buffer, std::size_t capacity) override
        {
            return bus_.deviceId(buffer, capacity);
        }

    private:
        ScriptedBus& bus_;
    };
};

// A device ID answer of these bytes, reported as `reported` bytes long.
inline std::function<platform::IoResult(std::uint8_t*, std::size_t)> answerId(std::string bytes, std::size_t reported)
{
    return [bytes = std::move(bytes), reported](std::uint8_t* buffer, std::size_t capacity) {
        std::memcpy(buffer, bytes.data(), std::min(bytes.size(), capacity));
        platform::IoResult r;
        r.bytes = reported;
        return r;
    };
}
