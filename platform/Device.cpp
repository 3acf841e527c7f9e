#include "platform/Device.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace platform {

IoResult failure(DeviceStatus status, int sysError, std::string description)
{
    IoResult result;
    result.status = status;
    result.sysError = sysError;
    result.description = std::move(description);
    return result;
}

IoResult stalledWrite(std::uint32_t limitMs, std::size_t taken)
{
    IoResult stalled = failure(DeviceStatus::Failed, ETIMEDOUT,
                               "The printer took no data for " + std::to_string((limitMs + 999) / 1000) +
                                   " seconds; the write was given up.");
    stalled.bytes = taken;
    return stalled;
}

IoResult writeAll(Device& device, const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return IoResult{};
    IoResult step = device.writeSome(data, size);
    if (step.status == DeviceStatus::Interrupted) {
        step.bytes = 0;
        step.description = "A signal cut the write to the printer short. It is not sent again, since part of it "
                           "may already have reached the printer.";
        return step;
    }
    if (!step.ok())
        return step;
    if (step.bytes < size) {
        // The driver cuts a write short when the printer leaves the bus in the middle of it;
        // then that is the failure to tell. The device-ID query sends nothing down the data
        // pipe and fails with Gone on a device that has left.
        std::uint8_t ignored[1];
        IoResult present = device.deviceId(ignored, sizeof ignored);
        if (present.status == DeviceStatus::Gone) {
            present.bytes = step.bytes;
            return present;
        }
        // Failed, so that no caller takes the count as progress to build on.
        IoResult cut = failure(DeviceStatus::Failed, 0,
                               "The write to the printer broke off after " + std::to_string(step.bytes) + " of " +
                                   std::to_string(size) +
                                   " bytes (the printer may have been unplugged). The rest is not sent again, since "
                                   "part of it may already have reached the printer.");
        cut.bytes = step.bytes;
        return cut;
    }
    step.bytes = size;
    return step;
}

IoResult placeDeviceId(std::string_view text, std::uint8_t* buffer, std::size_t capacity)
{
    IoResult result;
    result.bytes = std::min(capacity, text.size());
    if (result.bytes > 0)
        std::memcpy(buffer, text.data(), result.bytes);
    return result;
}

std::u16string portOfUsbPath(std::u16string_view path)
{
    constexpr std::u16string_view prefix = u"usb:";
    if (path.substr(0, prefix.size()) != prefix)
        return {};
    const std::u16string_view rest = path.substr(prefix.size());
    const std::size_t end = rest.find(u':');
    // No port without the interface's configuration part after it.
    if (end == std::u16string_view::npos || end == 0)
        return {};
    return std::u16string(rest.substr(0, end));
}

namespace {

class EmptyBus final : public DeviceBus {
public:
    std::vector<std::u16string> printerPaths() override { return {}; }
    std::unique_ptr<Device> open(std::u16string_view, OpenMode, IoResult* error) override
    {
        if (error)
            *error = failure(DeviceStatus::Gone, 0, "No such device.");
        return nullptr;
    }
};

EmptyBus emptyBus;
std::atomic<DeviceBus*> currentBus{nullptr};

}  // namespace

DeviceBus& deviceBus()
{
    DeviceBus* bus = currentBus.load();
    return bus ? *bus : emptyBus;
}

void setDeviceBus(DeviceBus* bus)
{
    currentBus.store(bus);
}

}  // namespace platform
