/*
 * Drives the simulated printer bus on a virtual clock that each test installs, so switch, store
 * and timeout delays pass only when a test advances it. A printer is plugged with a PrinterConfig
 * and reached by the path the bus reports for its current attachment. It is sent the two enveloped
 * commands, leaves, returns on a new flash path, takes an image through an exclusive handle and
 * leaves again. Fault fields in the config cut, stall or drop writes, and some are changed
 * mid-test through configure. The bus's query methods (mode, imageBytes, changeCount and others)
 * show what the printer received and where it stands.
 */
#include "platform/Clock.h"
#include "platform/sim/SimulatedBus.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <thread>

using platform::DeviceStatus;
using platform::IoResult;
using platform::OpenMode;
using namespace platform::sim;

namespace {

// Wraps a command in the fixed prefix and suffix that the simulated printer takes as one job;
// every command below goes through it, and only the suffix's last byte completes the job, as
// PrinterTakesTheWholeJobBeforeItLeaves shows.
std::string envelope(const std::string& command)
{
    return "\x1b%-12345X@PJL ENTER LANGUAGE=PCL3GUI\n\x1b" "E\x1b%P" + command + "exit;\x1b" "E\x1b%-12345X";
}

class SimulatedBusTest : public ::testing::Test {
protected:
    // Points the code under test at the member clock; TearDown clears it again because the clock
    // is destroyed with the fixture and a later test must not reach it.
    void SetUp() override { platform::setClock(&clock); }
    void TearDown() override { platform::setClock(nullptr); }

    // Shared read-write unless a mode is given; a failed open returns null and puts the reason in
    // error when one is passed.
    std::unique_ptr<platform::Device> open(const std::u16string& path, OpenMode mode = OpenMode::SharedReadWrite,
                                           IoResult* error = nullptr)
    {
        return bus.open(path, mode, error);
    }

    // Reads the ID through a fresh handle into a 512-byte buffer; the marker strings returned on
    // failure never equal an expected ID, so a failing EXPECT shows which step went wrong.
    std::string deviceId(const std::u16string& path)
    {
        auto device = open(path);
        if (!device)
            return "<no open>";
        std::uint8_t buffer[512];
        IoResult r = device->deviceId(buffer, sizeof buffer);
        return r.ok() ? std::string(reinterpret_cast<char*>(buffer), r.bytes) : "<failed>";
    }

    // Each call opens its own handle and drops it on return, so the bus sees a separate open and
    // close around every write.
    bool write(const std::u16string& path, const std::string& bytes)
    {
        auto device = open(path);
        return device && platform::writeAll(*device, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()).ok();
    }

    // Sends both commands, waits for the flash-mode attachment and returns its path.
    std::u16string switchToFlash(int id)
    {
        const std::u16string idle = bus.currentPath(id);
        EXPECT_TRUE(write(idle, envelope("ds2.set 79744, 1;")));
        EXPECT_TRUE(write(idle, envelope("udw.srec_download;")));
        // Ten virtual seconds cover the default return delay; SwitchFaults relies on this fixed
        // wait, since a 20000 ms leave delay keeps the printer idle past it. The path is read
        // again because a returned printer has a new one.
        clock.advance(10'000);
        return bus.currentPath(id);
    }

    // Starts at tick 1000; declared before the bus, so the bus is destroyed first.
    platform::VirtualClock clock{1000};
    SimulatedBus bus;
};

TEST_F(SimulatedBusTest, IdlePrinterSwitchesTakesImageStoresAndLeaves)
{
    PrinterConfig config;
    config.serial = "CN42";
    config.statusCode = 0x1A;
    config.comeBackDelayMs = 1500;
    config.storeTimeMs = 4000;
    const int id = bus.plug(config);
    // A plug counts as one change and the second poll finds none, so pollChanges reports only what
    // happened since its previous call.
    EXPECT_TRUE(bus.pollChanges());
    EXPECT_FALSE(bus.pollChanges());

    const std::u16string idle = bus.currentPath(id);
    EXPECT_EQ(bus.printerPaths(), std::vector<std::u16string>{idle});
    // The status code 0x1A appears as the two hex digits that follow the first 16 characters of
    // the S: field.
    EXPECT_EQ(deviceId(idle), "MFG:ORVANTIS;MDL:KVA3303;SN:CN42;S:00000000000000001A00000000;");

    // The first command alone leaves the printer idle; only after the second does it switch, and
    // idleWrites keeps both writes in order.
    ASSERT_TRUE(write(idle, envelope("ds2.set 79744, 1;")));
    EXPECT_EQ(bus.mode(id), PrinterMode::Idle);
    ASSERT_TRUE(write(idle, envelope("udw.srec_download;")));
    EXPECT_EQ(bus.idleWrites(id),
              (std::vector<std::string>{envelope("ds2.set 79744, 1;"), envelope("udw.srec_download;")}));
    EXPECT_EQ(bus.mode(id), PrinterMode::Switching);
    // Leaving is a change too, and the printer drops out of printerPaths while it switches.
    EXPECT_TRUE(bus.pollChanges());
    EXPECT_TRUE(bus.printerPaths().empty());

    // With comeBackDelayMs 1500 the printer is still switching 1499 ms later and is back on a new
    // path at exactly 1500.
    clock.advance(1499);
    EXPECT_EQ(bus.mode(id), PrinterMode::Switching);
    clock.advance(1);
    const std::u16string flash = bus.currentPath(id);
    EXPECT_NE(flash, idle);
    EXPECT_EQ(deviceId(flash).substr(0, 26), "MFG:HP;MDL:reflash;SN:CN42");
    IoResult error;
    EXPECT_EQ(open(idle, OpenMode::SharedReadWrite, &error), nullptr);
    EXPECT_EQ(error.status, DeviceStatus::Gone);

    const std::string image(200'000, '\x5a');
    {
        // While the exclusive write handle is open, any second open is refused as Busy.
        auto device = open(flash, OpenMode::ExclusiveWriteOnly);
        ASSERT_TRUE(device);
        EXPECT_EQ(open(flash, OpenMode::SharedReadWrite, &error), nullptr);
        EXPECT_EQ(error.status, DeviceStatus::Busy);
        // Writes 81920-byte chunks, so 200000 bytes go out as 81920, 81920 and 36160 (200000 -
        // 163840), the sizes imageWriteSizes records.
        for (std::size_t at = 0; at < image.size(); at += 81'920) {
            const std::size_t n = std::min<std::size_t>(81'920, image.size() - at);
            ASSERT_TRUE(platform::writeAll(*device, reinterpret_cast<const std::uint8_t*>(image.data()) + at, n).ok());
        }
    }
    EXPECT_EQ(bus.imageLength(id), image.size());
    EXPECT_EQ(bus.imageWriteSizes(id), (std::vector<std::size_t>{81'920, 81'920, 36'160}));
    // The bus's digest must equal Qt's SHA-256 of the same bytes, in lower-case hex.
    EXPECT_EQ(bus.imageSha256Hex(id),
              QCryptographicHash::hash(QByteArray::fromStdString(image), QCryptographicHash::Sha256).toHex().toStdString());
    // After the image is in and its handle released, storeTimeMs 4000 keeps the printer on the bus
    // through 3999 ms and takes it off at 4000.
    EXPECT_EQ(bus.mode(id), PrinterMode::Storing);
    clock.advance(3999);
    EXPECT_TRUE(bus.isOnBus(id));
    clock.advance(1);
    EXPECT_FALSE(bus.isOnBus(id));
    EXPECT_EQ(open(flash), nullptr);
    EXPECT_EQ(bus.changeCount(), 4u);  // idle in, idle out, flash in, flash out
}

TEST_F(SimulatedBusTest, HandlesOfALeftAttachmentFailGoneAndTheOldPathNeverReopens)
{
    // A handle opened on the idle attachment is kept across the switch; openHandles reaches zero
    // only once that handle is itself released.
    const int id = bus.plug(PrinterConfig{});
    const std::u16string idle = bus.currentPath(id);
    auto held = open(idle);
    ASSERT_TRUE(held);
    const std::u16string flash = switchToFlash(id);
    ASSERT_FALSE(flash.empty());
    std::uint8_t byte = 0;
    EXPECT_EQ(held->writeSome(&byte, 1).status, DeviceStatus::Gone);
    EXPECT_EQ(held->readSome(&byte, 1).status, DeviceStatus::Gone);
    EXPECT_EQ(held->deviceId(&byte, 1).status, DeviceStatus::Gone);
    EXPECT_EQ(open(idle), nullptr);
    held.reset();
    EXPECT_EQ(bus.openHandles(id), 0);
}

TEST_F(SimulatedBusTest, ReplyComesInPiecesOnTheInjectedClock)
{
    PrinterConfig config;
    // Each piece is a delay after the command and the bytes sent then: AB at 100 ms, CD at 300 ms.
    config.reply = {{100, "AB"}, {300, "CD"}};
    const int id = bus.plug(config);
    const std::u16string idle = bus.currentPath(id);
    auto device = open(idle);
    std::uint8_t buffer[16];
    const std::uint32_t start = clock.tickMs();
    EXPECT_EQ(device->readSome(buffer, sizeof buffer).bytes, 0u);  // nothing asked yet
    EXPECT_EQ(clock.tickMs() - start, 20u);                         // waited, did not spin

    ASSERT_TRUE(write(idle, envelope("ds2.set 79744, 1;")));
    std::string got;
    const std::uint32_t sent = clock.tickMs();
    std::uint32_t firstAt = 0;
    // The loop ends on virtual time, which moves only because each empty readSome waits on the
    // injected clock; the 2000 ms bound stops it if the reply never completes.
    while (got.size() < 4 && clock.tickMs() - sent < 2000) {
        IoResult r = device->readSome(buffer, sizeof buffer);
        ASSERT_TRUE(r.ok());
        if (r.bytes && got.empty())
            firstAt = clock.tickMs() - sent;
        got.append(reinterpret_cast<char*>(buffer), r.bytes);
    }
    EXPECT_EQ(got, "ABCD");
    // The first piece may not come before its 100 ms delay; the 140 ms bound leaves room for the
    // wait each empty read takes.
    EXPECT_GE(firstAt, 100u);
    EXPECT_LT(firstAt, 140u);
}

TEST_F(SimulatedBusTest, PrinterTakesTheWholeJobBeforeItLeaves)
{
    const int id = bus.plug(PrinterConfig{});
    const std::u16string idle = bus.currentPath(id);
    ASSERT_TRUE(write(idle, envelope("ds2.set 79744, 1;")));

    const std::string second = envelope("udw.srec_download;");
    const auto* data = reinterpret_cast<const std::uint8_t*>(second.data());
    auto device = open(idle);
    ASSERT_TRUE(device);
    // The command is in, the job's closing universal exit is not: still on the bus.
    ASSERT_EQ(device->writeSome(data, second.size() - 1).bytes, second.size() - 1);
    EXPECT_EQ(bus.mode(id), PrinterMode::Idle);
    // The final byte completes the job, and only then does the printer start switching.
    ASSERT_EQ(device->writeSome(data + second.size() - 1, 1).bytes, 1u);
    EXPECT_EQ(bus.mode(id), PrinterMode::Switching);
}

TEST_F(SimulatedBusTest, StaleReplyWaitsForTheNextOpen)
{
    const int id = bus.plug(PrinterConfig{});
    const std::u16string idle = bus.currentPath(id);
    ASSERT_TRUE(write(idle, envelope("ds2.set 79744, 1;")));
    // The reply falls due while no handle is open; a thousand virtual milliseconds later, the next
    // open still gets it on its first read.
    clock.advance(1000);
    auto device = open(idle);
    std::uint8_t buffer[64];
    IoResult r = device->readSome(buffer, sizeof buffer);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), r.bytes), "@PJL ECHO ds2 OK\r\n");
}

// As on the kernel driver: a write cut short reports less than the printer received, since the
// 8 KiB transfer in flight when the cut came still arrives.
TEST_F(SimulatedBusTest, CutWritesLeaveTheirTransferInFlight)
{
    // interruptAtTransfer counts 8192-byte transfers from 0, so 99 lies past the last of the ten
    // in an 81920-byte write; maxBytesPerWrite is 1000 only in the short-count case; reported is
    // what writeSome returns and received what the printer holds.
    struct Case {
        const char* what;
        unsigned interruptAtTransfer;
        std::size_t maxBytesPerWrite;
        std::size_t size;
        DeviceStatus status;
        std::size_t reported;
        std::size_t received;
    };
    // Worked: a cut in transfer 2 of 81920 bytes reports the two whole transfers, 16384, while the
    // third, in flight, also lands, 24576 in all. At 20000 bytes that third transfer is only 3616
    // bytes, so all 20000 arrive. At 16384 there is no third transfer to cut. A cut in transfer 0
    // reports Interrupted with 0 bytes, yet 8192 arrive. The 1000-byte cap reports 1000 while
    // 9192, one transfer more, arrive.
    const Case cases[] = {
        {"signal during the first transfer", 0, 0, 81'920, DeviceStatus::Interrupted, 0, 8'192},
        {"signal during the third transfer", 2, 0, 81'920, DeviceStatus::Ok, 16'384, 24'576},
        {"signal during the last, short transfer", 2, 0, 20'000, DeviceStatus::Ok, 16'384, 20'000},
        {"write over before the signal's transfer", 2, 0, 16'384, DeviceStatus::Ok, 16'384, 16'384},
        {"short count", 99, 1'000, 81'920, DeviceStatus::Ok, 1'000, 9'192},
    };
    // The bytes change with offset, so a prefix compared by substr would not match if bytes landed
    // in the wrong place.
    std::string image(81'920, '\0');
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<char>(i * 7);
    const auto* data = reinterpret_cast<const std::uint8_t*>(image.data());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrinterConfig config;
        // Set so the received bytes themselves can be compared through imageBytes.
        config.keepImageBytes = true;
        const int id = bus.plug(config);
        auto device = open(switchToFlash(id), OpenMode::ExclusiveWriteOnly);
        ASSERT_TRUE(device);
        // Set only after switchToFlash, so the enveloped commands went through uncut;
        // interruptEveryNthWrite 1 cuts every write, the writeAll below included.
        bus.configure(id, [&c](PrinterConfig& faults) {
            faults.interruptEveryNthWrite = 1;
            faults.interruptAtTransfer = c.interruptAtTransfer;
            faults.maxBytesPerWrite = c.maxBytesPerWrite;
        });

        const IoResult one = device->writeSome(data, c.size);
        EXPECT_EQ(one.status, c.status);
        EXPECT_EQ(one.bytes, c.reported);
        EXPECT_TRUE(bus.imageBytes(id) == image.substr(0, c.received));

        // writeAll gives up on the cut and never sends the rest again.
        const IoResult all = platform::writeAll(*device, data, c.size);
        EXPECT_EQ(all.ok(), c.reported == c.size);
        // writeAll meets the same cut on its first write and stops, so the image holds the
        // received prefix twice; it succeeds only where nothing was cut.
        EXPECT_TRUE(bus.imageBytes(id) == image.substr(0, c.received) + image.substr(0, c.received));
        bus.unplug(id);
    }
}

// The stall limit on the injected clock: a printer that stops taking data holds the write for
// writeStallLimitMs, then the write fails.
TEST_F(SimulatedBusTest, PrinterThatStopsTakingDataStallsTheWriteForTheLimit)
{
    PrinterConfig config;
    config.stopsTakingDataAfter = 100'000;  // counted per attachment: the commands are far below
    const int id = bus.plug(config);
    auto device = open(switchToFlash(id), OpenMode::ExclusiveWriteOnly);
    const std::string block(81'920, 'i');
    const auto* data = reinterpret_cast<const std::uint8_t*>(block.data());

    std::uint32_t start = clock.tickMs();
    // The first 81920-byte block stays below the limit and costs no virtual time.
    EXPECT_TRUE(platform::writeAll(*device, data, block.size()).ok());
    EXPECT_EQ(clock.tickMs(), start);
    // The second block gets 18080 more bytes in, to 100000, then stalls; the third gets none. Each
    // waits exactly writeStallLimitMs and fails with ETIMEDOUT.
    for (std::size_t expectReceived : {100'000u, 100'000u}) {
        start = clock.tickMs();
        const IoResult r = platform::writeAll(*device, data, block.size());
        EXPECT_EQ(clock.tickMs() - start, platform::writeStallLimitMs);
        EXPECT_EQ(r.status, DeviceStatus::Failed);
        EXPECT_EQ(r.sysError, ETIMEDOUT);
        EXPECT_NE(r.description.find("took no data"), std::string::npos) << r.description;
        EXPECT_EQ(bus.imageLength(id), expectReceived);
    }
}

TEST_F(SimulatedBusTest, DropMidImageGivesAShortCountThenGone)
{
    PrinterConfig config;
    // Worked: the first 4096-byte write is taken whole, the second only up to 5000 (904 bytes),
    // and the third finds the printer gone.
    config.dropAfterImageBytes = 5000;
    const int id = bus.plug(config);
    const std::u16string flash = switchToFlash(id);
    auto device = open(flash, OpenMode::ExclusiveWriteOnly);
    const std::string block(4096, 'x');
    const auto* data = reinterpret_cast<const std::uint8_t*>(block.data());
    EXPECT_EQ(device->writeSome(data, block.size()).bytes, 4096u);
    EXPECT_EQ(device->writeSome(data, block.size()).bytes, 904u);
    EXPECT_EQ(device->writeSome(data, block.size()).status, DeviceStatus::Gone);
    EXPECT_FALSE(bus.isOnBus(id));
    // The mode reads Off once the dropped printer's handle is released.
    device.reset();
    EXPECT_EQ(bus.mode(id), PrinterMode::Off);
}

TEST_F(SimulatedBusTest, SwitchFaults)
{
    struct Case {
        const char* name;
        void (*set)(PrinterConfig&);
        PrinterMode after;
    };
    // Each case checks where a fault leaves the printer after switchToFlash's 10000 ms: never
    // switching stays idle, never returning ends Off, and a 20000 ms leave delay is still idle at
    // that point.
    const Case cases[] = {
        {"never switches", [](PrinterConfig& c) { c.neverSwitches = true; }, PrinterMode::Idle},
        {"never comes back", [](PrinterConfig& c) { c.neverComesBack = true; }, PrinterMode::Off},
        {"switches late", [](PrinterConfig& c) { c.leaveDelayMs = 20'000; }, PrinterMode::Idle},
    };
    for (const Case& c : cases) {
        PrinterConfig config;
        c.set(config);
        const int id = bus.plug(config);
        switchToFlash(id);
        EXPECT_EQ(bus.mode(id), c.after) << c.name;
    }
}

TEST_F(SimulatedBusTest, PrinterThatStaysInFlashModeNeverLeaves)
{
    PrinterConfig config;
    config.staysInFlashMode = true;
    const int id = bus.plug(config);
    const std::u16string flash = switchToFlash(id);
    ASSERT_TRUE(write(flash, "image"));
    // Even a million virtual milliseconds after an image write, this printer stays on the bus and
    // its flash path still opens.
    clock.advance(1'000'000);
    EXPECT_TRUE(bus.isOnBus(id));
    EXPECT_TRUE(open(flash) != nullptr);
}

TEST_F(SimulatedBusTest, BusyStatusChangeRawIdsAndLatePlugs)
{
    PrinterConfig busy;
    // Opens are refused as Busy until configure clears the flag on the same printer.
    busy.busyOnOpen = true;
    const int busyId = bus.plug(busy);
    IoResult error;
    EXPECT_EQ(open(bus.currentPath(busyId), OpenMode::SharedReadWrite, &error), nullptr);
    EXPECT_EQ(error.status, DeviceStatus::Busy);
    bus.configure(busyId, [](PrinterConfig& c) { c.busyOnOpen = false; });
    EXPECT_NE(open(bus.currentPath(busyId)), nullptr);

    PrinterConfig changing;
    // Once a write is in, the status code changes to 2: the two digits after the first 16
    // characters of the S: field then read 02.
    changing.statusAfterFirstWrite = 2;
    const int changingId = bus.plug(changing);
    const std::u16string path = bus.currentPath(changingId);
    ASSERT_TRUE(write(path, envelope("ds2.set 79744, 1;")));
    const std::string id = deviceId(path);
    EXPECT_EQ(id.substr(id.find(";S:") + 3 + 16, 2), "02");

    PrinterConfig raw;
    // A 512-byte raw ID fills the helper's buffer exactly, and the 300-character path is reported
    // unchanged.
    raw.rawDeviceId = std::string(512, 'A');
    raw.path = std::u16string(300, u'p');
    const int rawId = bus.plug(raw);
    EXPECT_EQ(bus.currentPath(rawId), std::u16string(300, u'p'));
    EXPECT_EQ(deviceId(std::u16string(300, u'p')), std::string(512, 'A'));

    // Clears pending changes, so the next poll sees only the late plug. With 3000 ms of delay it
    // stays hidden until the clock gets there, and unplugging it is a change again that leaves the
    // three earlier printers listed.
    bus.pollChanges();
    const int late = bus.plug(PrinterConfig{}, 3000);
    EXPECT_FALSE(bus.pollChanges());
    EXPECT_EQ(bus.printerPaths().size(), 3u);
    clock.advance(3000);
    EXPECT_TRUE(bus.pollChanges());
    EXPECT_EQ(bus.printerPaths().back(), bus.currentPath(late));
    bus.unplug(late);
    EXPECT_TRUE(bus.pollChanges());
    EXPECT_EQ(bus.printerPaths().size(), 3u);
}

}  // namespace

namespace {

// The window polls the bus for changes while a worker streams the image.
TEST(SimulatedBusThreads, PollingWhileAWorkerWritesIsSafe)
{
    // A local clock that is never advanced: comeBackDelayMs 0 lets the flash path exist as soon as
    // both commands are written.
    platform::VirtualClock clock;
    platform::setClock(&clock);
    SimulatedBus bus;
    PrinterConfig config;
    config.comeBackDelayMs = 0;
    const int id = bus.plug(config);
    {
        auto idle = bus.open(bus.currentPath(id), OpenMode::SharedReadWrite, nullptr);
        const std::string both = envelope("ds2.set 79744, 1;") + envelope("udw.srec_download;");
        platform::writeAll(*idle, reinterpret_cast<const std::uint8_t*>(both.data()), both.size());
    }
    const std::u16string flash = bus.currentPath(id);
    ASSERT_FALSE(flash.empty());
    // The worker streams 200 blocks of 4096 bytes while this thread keeps polling; the poll count
    // caps the loop if the worker stops early, and the final length, 819200, shows no block was
    // lost.
    std::thread worker([&] {
        auto device = bus.open(flash, OpenMode::ExclusiveWriteOnly, nullptr);
        const std::string block(4096, 'i');
        for (int i = 0; i < 200; ++i)
            platform::writeAll(*device, reinterpret_cast<const std::uint8_t*>(block.data()), block.size());
    });
    int polls = 0;
    while (bus.imageLength(id) < 200u * 4096u && polls < 1'000'000) {
        bus.pollChanges();
        bus.printerPaths();
        ++polls;
    }
    worker.join();
    EXPECT_EQ(bus.imageLength(id), 200u * 4096u);
    // Cleared before the local clock goes out of scope.
    platform::setClock(nullptr);
}

}  // namespace
