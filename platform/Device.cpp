#include "platform/Device.h"

#include <algorithm>
#include <atomic>
#include <cstring>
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

IoResult writeAll(Device& device, const std::uint8_t* data, std::size_t size)
{
    std::size_t written = 0;
    while (written < size) {
        IoResult step = device.writeSome(data + written, size - written);
        if (step.status == DeviceStatus::Interrupted)
            continue;
        if (!step.ok()) {
            step.bytes = written;
            return step;
        }
        if (step.bytes == 0) {
            // A device that takes nothing and reports no error would spin here forever.
            IoResult stalled = failure(DeviceStatus::Failed, 0, "The device accepted no data.");
            stalled.bytes = written;
            return stalled;
        }
        written += step.bytes;
    }
    IoResult done;
    done.bytes = written;
    return done;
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
