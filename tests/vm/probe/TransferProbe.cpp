// Our device layer against the kernel printer driver, in the test guest:
//   list              every printer the usblp bus enumerates, with its path and device ID
//   send-image        our image transfer (the firmware library's copy to the device, carrying
//                     the same image as `fdu`) to the first printer in flash mode; prints its
//                     path and seconds, or the failure's message (exit status 1); `send-image
//                     usbfs` goes through the bus of every printer interface, which talks
//                     through usbfs to a printer no driver holds
//   send-each         the same to every printer in flash mode, one after the other, as the
//                     update run does; one line per printer with its result and times
// FDU_VM_WRITE_STALL_LIMIT_MS (read here only, never by `fdu`) sets the device layer's stall
// limit, so that a scenario need not wait a minute for a printer that stops taking data.
//   stale-path        reads the path of the only printer, waits until that printer has left
//                     and a printer is back under the same node name, and shows that the old
//                     path no longer opens while the new one does

#include "firmware/Transfer.h"
#include "platform/Device.h"
#include "platform/Text.h"
#include "platform/usbfs/UsbPrinterBus.h"
#include "platform/usblp/UsblpBus.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

std::string readId(platform::DeviceBus& bus, const std::u16string& path, platform::IoResult* error) {
    auto device = bus.open(path, platform::OpenMode::SharedReadWrite, error);
    if (!device)
        return {};
    std::uint8_t buffer[512];
    platform::IoResult r = device->deviceId(buffer, sizeof buffer);
    if (!r.ok()) {
        if (error)
            *error = r;
        return {};
    }
    return std::string(reinterpret_cast<const char*>(buffer), r.bytes);
}

const char* statusName(platform::DeviceStatus s) {
    switch (s) {
    case platform::DeviceStatus::Ok: return "ok";
    case platform::DeviceStatus::Gone: return "gone";
    case platform::DeviceStatus::Busy: return "busy";
    case platform::DeviceStatus::Interrupted: return "interrupted";
    case platform::DeviceStatus::Failed: return "failed";
    }
    return "?";
}

int list(platform::UsblpBus& bus) {
    for (const auto& a : bus.attachments()) {
        platform::IoResult error;
        std::string id = readId(bus, platform::fromUtf8(a.path), &error);
        std::printf("printer node=%s path=%s id=%s%s\n", a.node.c_str(), a.path.c_str(), id.c_str(),
                    id.empty() ? (std::string(" error=") + statusName(error.status)).c_str() : "");
    }
    return 0;
}

// The first printer whose device ID names it "HP reflash", waiting up to timeout for one.
std::u16string findFlashPrinter(platform::DeviceBus& bus, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        for (const auto& path : bus.printerPaths()) {
            if (readId(bus, path, nullptr).find("MFG:HP;MDL:reflash;") != std::string::npos)
                return path;
        }
        std::this_thread::sleep_for(100ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return {};
}

long long epochMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string serialOf(const std::string& id) {
    const auto at = id.find("SN:");
    return at == std::string::npos ? std::string() : id.substr(at + 3, id.find(';', at) - at - 3);
}

// Every flash-mode printer gets the image in turn; a failure does not stop the next.
int sendEach(platform::DeviceBus& bus) {
    if (findFlashPrinter(bus, std::chrono::seconds(15)).empty()) {
        std::fprintf(stderr, "vm_transfer_probe: no printer in flash mode\n");
        return 1;
    }
    std::vector<std::pair<std::u16string, std::string>> printers;
    for (const auto& path : bus.printerPaths()) {
        const std::string id = readId(bus, path, nullptr);
        if (id.find("MFG:HP;MDL:reflash;") != std::string::npos)
            printers.emplace_back(path, serialOf(id));
    }
    for (const auto& [path, serial] : printers) {
        std::string message;
        const long long startMs = epochMs();
        const std::int32_t result = firmware::copyCarriedImageToDevice(path.c_str(), [&](const firmware::TransferMessage& m) {
            message = m.key ? m.key : m.description;
        });
        const long long endMs = epochMs();
        std::printf("printer serial=%s result=%d start_ms=%lld end_ms=%lld seconds=%.3f message=%s\n", serial.c_str(),
                    result, startMs, endMs, static_cast<double>(endMs - startMs) / 1000.0, message.c_str());
        std::fflush(stdout);
    }
    return 0;
}

int sendImage(platform::DeviceBus& bus) {
    std::u16string path = findFlashPrinter(bus, 15s);
    if (path.empty()) {
        std::fprintf(stderr, "vm_transfer_probe: no printer in flash mode\n");
        return 1;
    }
    std::string message;
    const auto start = std::chrono::steady_clock::now();
    std::int32_t result = firmware::copyCarriedImageToDevice(path.c_str(), [&](const firmware::TransferMessage& m) {
        message = m.key ? m.key : m.description;
    });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (result != 1) {
        std::printf("result=0 seconds=%.3f\n", seconds);
        std::fprintf(stderr, "vm_transfer_probe: transfer failed: %s\n", message.c_str());
        return 1;
    }
    // The transfer copies the image into its own buffer before it opens the device; the time
    // includes that copy, as it does for the user.
    std::printf("path=%s seconds=%.3f\n", platform::toUtf8(path).c_str(), seconds);
    return 0;
}

int stalePath(platform::UsblpBus& bus) {
    auto before = bus.attachments();
    if (before.size() != 1) {
        std::fprintf(stderr, "vm_transfer_probe: expected one printer, found %zu\n", before.size());
        return 1;
    }
    const auto old = before.front();
    std::printf("old node=%s path=%s\n", old.node.c_str(), old.path.c_str());
    std::fflush(stdout);
    // The printer leaves (the scenario switches it) and comes back.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    bool left = false;
    platform::UsblpBus::Attachment now;
    while (std::chrono::steady_clock::now() < deadline) {
        auto current = bus.attachments();
        if (current.empty() || current.front().path != old.path)
            left = true;
        if (left && current.size() == 1 && current.front().path != old.path) {
            now = current.front();
            break;
        }
        std::this_thread::sleep_for(20ms);
    }
    if (now.path.empty()) {
        std::fprintf(stderr, "vm_transfer_probe: the printer did not come back\n");
        return 1;
    }
    std::printf("new node=%s path=%s\n", now.node.c_str(), now.path.c_str());
    platform::IoResult error;
    auto stale = bus.open(platform::fromUtf8(old.path), platform::OpenMode::SharedReadWrite, &error);
    std::printf("old_path_opens=%d old_path_status=%s\n", stale ? 1 : 0, stale ? "ok" : statusName(error.status));
    // The node appears before it can be opened.
    std::unique_ptr<platform::Device> fresh;
    for (int i = 0; i < 50 && !fresh; ++i) {
        fresh = bus.open(platform::fromUtf8(now.path), platform::OpenMode::SharedReadWrite, &error);
        if (!fresh)
            std::this_thread::sleep_for(100ms);
    }
    std::printf("new_path_opens=%d same_node=%d\n", fresh ? 1 : 0, now.node == old.node ? 1 : 0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint32_t stallLimitMs = platform::writeStallLimitMs;
    if (const char* limit = std::getenv("FDU_VM_WRITE_STALL_LIMIT_MS"))
        stallLimitMs = static_cast<std::uint32_t>(std::strtoul(limit, nullptr, 10));
    platform::UsblpBus bus("/sys", "/dev", stallLimitMs);
    platform::UsbPrinterBus everyPrinter;
    const std::string sub = argc > 1 ? argv[1] : "";
    const bool usbfs = argc > 2 && std::strcmp(argv[2], "usbfs") == 0;
    platform::setDeviceBus(usbfs ? static_cast<platform::DeviceBus*>(&everyPrinter) : &bus);
    int result = 2;
    if (sub == "list")
        result = list(bus);
    else if (sub == "send-image")
        result = sendImage(platform::deviceBus());
    else if (sub == "send-each")
        result = sendEach(bus);
    else if (sub == "stale-path")
        result = stalePath(bus);
    else
        std::fprintf(stderr, "usage: vm_transfer_probe list | send-image [usbfs] | send-each | stale-path\n");
    platform::setDeviceBus(nullptr);
    return result;
}
