// Every write of the usblp device arms a timer and lets its signal in around the write, so that
// a printer that stops taking data cannot hold the worker for ever. This measures what that
// costs: 81,920-byte writes through the usblp device to /dev/null (a node of a fake sysfs and
// /dev tree in a temporary folder) against plain write() calls to /dev/null, alternating.
// Prints:
//   stall_limit_extra_us_per_write <microseconds the guarded write takes beyond the plain one>
//   stall_limit_share_of_usb2_write <that, as a share of the time a USB 2.0 printer at 53 MB/s
//                                    needs for the same 81,920 bytes>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/Device.h"
#include "platform/usblp/UsblpBus.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kBlock = 81920;
constexpr int kWrites = 20000;
constexpr int kRounds = 7;
constexpr double kUsb2BytesPerSecond = 53e6;

// One printer interface whose node is /dev/null.
fs::path makeTree()
{
    char pattern[] = "/tmp/fdu-stall-bench-XXXXXX";
    const fs::path root = ::mkdtemp(pattern);
    const fs::path device = root / "sys/devices/usb1/1-1";
    fs::create_directories(device / "1-1:1.0");
    std::ofstream(device / "busnum") << "1\n";
    std::ofstream(device / "devnum") << "2\n";
    std::ofstream(device / "1-1:1.0/bInterfaceClass") << "07\n";
    fs::create_directories(root / "sys/class/usbmisc/lp0");
    fs::create_directory_symlink(device / "1-1:1.0", root / "sys/class/usbmisc/lp0/device");
    std::ofstream(root / "sys/class/usbmisc/lp0/uevent") << "DEVNAME=usb/lp0\n";
    fs::create_directories(root / "dev/usb");
    fs::create_symlink("/dev/null", root / "dev/usb/lp0");
    return root;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main()
{
    const fs::path root = makeTree();
    platform::UsblpBus bus((root / "sys").string(), (root / "dev").string());
    auto device = bus.open(bus.printerPaths().at(0), platform::OpenMode::ExclusiveWriteOnly, nullptr);
    const int plain = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (!device || plain < 0) {
        std::fprintf(stderr, "stall_limit: cannot open the sinks\n");
        return 1;
    }
    const std::vector<std::uint8_t> block(kBlock, 0x5a);
    using Clock = std::chrono::steady_clock;
    std::vector<double> extra;
    for (int round = 0; round < kRounds; ++round) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kWrites; ++i)
            if (!platform::writeAll(*device, block.data(), block.size()).ok())
                return 1;
        const auto t1 = Clock::now();
        for (int i = 0; i < kWrites; ++i)
            if (::write(plain, block.data(), block.size()) != static_cast<ssize_t>(block.size()))
                return 1;
        const auto t2 = Clock::now();
        const double guarded = std::chrono::duration<double, std::micro>(t1 - t0).count() / kWrites;
        const double bare = std::chrono::duration<double, std::micro>(t2 - t1).count() / kWrites;
        extra.push_back(guarded - bare);
    }
    ::close(plain);
    device.reset();
    fs::remove_all(root);
    const double extraUs = median(extra);
    const double usb2WriteUs = static_cast<double>(kBlock) / kUsb2BytesPerSecond * 1e6;
    std::printf("stall_limit_extra_us_per_write %.2f\n", extraUs);
    std::printf("stall_limit_share_of_usb2_write %.5f\n", extraUs / usb2WriteUs);
    return 0;
}
