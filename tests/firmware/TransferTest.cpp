/*
 * Tests copying the carried firmware image to a printer, against a simulated bus and a virtual
 * clock. Each test plugs a printer already in flash mode, installs the image as a test resource,
 * sends it to the printer's path, then checks the return value, the messages shown and what the
 * printer received. SetUp installs the clock and bus and TearDown removes them with the resources,
 * so `carry` must run before `send` for an image to be found. Every message is recorded in `shown`
 * with the handles then open on a watched printer, so a test can prove the device was closed
 * before a failure was shown.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCryptographicHash>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "firmware/Transfer.h"
#include "platform/Clock.h"
#include "platform/Resource.h"
#include "platform/sim/SimulatedBus.h"
#include "FlashModePrinter.h"

namespace {

using platform::sim::PrinterConfig;
using platform::sim::SimulatedBus;

// Fills the image with xorshift32 output, so a given size always yields the same bytes and a cut
// or repeated stretch shows up in a byte-wise compare.
std::vector<std::uint8_t> imageOfSize(std::size_t size)
{
    std::vector<std::uint8_t> image(size);
    std::uint32_t x = 2463534242u;
    for (auto& b : image) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // Only the low 8 bits of the state become the byte.
        b = static_cast<std::uint8_t>(x);
    }
    return image;
}

// Gives the hex SHA-256 through Qt so it can be compared as text with the bus's own digest of what
// the printer received.
std::string sha256Hex(const std::vector<std::uint8_t>& bytes)
{
    const QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex().toStdString();
}

struct Shown {
    std::string key;  // empty for a failure's own description
    std::string description;
    // Zero unless `send` was given a printer to watch.
    int handlesOpenMeanwhile = 0;
};

class Transfer : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::setClock(&clock);
        platform::setDeviceBus(&bus);
    }
    void TearDown() override
    {
        // Resources are removed first, the reverse of the order they were installed in.
        platform::setResourcesForTesting(nullptr);
        platform::setDeviceBus(nullptr);
        platform::setClock(nullptr);
    }

    void carry(const std::vector<std::uint8_t>& image)
    {
        // The span points into the caller's vector, so that vector must outlive every `send` that
        // reads it.
        resources.resources[firmware::kImageResourceId] = std::span<const std::uint8_t>(image);
        platform::setResourcesForTesting(&resources);
    }

    // A printer that has taken both flash-mode commands and come back as "HP reflash".
    int printerInFlashMode(PrinterConfig config = {}) { return plugPrinterInFlashMode(bus, clock, config); }

    // With `watchedPrinter` at 0 no handles are counted; a real printer id records how many
    // handles were open as each message arrived.
    std::int32_t send(const std::u16string& path, int watchedPrinter = 0)
    {
        return firmware::copyCarriedImageToDevice(path.c_str(), [&](const firmware::TransferMessage& m) {
            // A null key is stored as "", the form the tests use for a failure's own description.
            shown.push_back({m.key ? m.key : "", m.description, watchedPrinter ? bus.openHandles(watchedPrinter) : 0});
        });
    }

    platform::VirtualClock clock;
    SimulatedBus bus;
    platform::ResourcesForTesting resources;
    std::vector<Shown> shown;
};

TEST_F(Transfer, PrinterReceivesTheImageByteForByteInWholeBlocks)
{
    struct Case {
        const char* what;
        std::size_t size;
    };
    const std::vector<Case> cases = {
        {"one short last block", 3 * firmware::kImageBlockSize + 1234},
        {"exact multiple of the block: no empty last write", 4 * firmware::kImageBlockSize},
        {"smaller than one block", 1},
        // From 2 MiB on the buffer is laid out for huge pages, rounded up past the image's end.
        {"large image, not a whole number of blocks", (std::size_t{2} << 20) + 12345},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::uint8_t> image = imageOfSize(c.size);
        carry(image);
        const int id = printerInFlashMode();

        EXPECT_EQ(send(bus.currentPath(id)), 1);
        EXPECT_TRUE(shown.empty());
        EXPECT_EQ(bus.imageLength(id), c.size);
        EXPECT_EQ(bus.imageSha256Hex(id), sha256Hex(image));
        EXPECT_EQ(bus.openHandles(id), 0);

        // Expected write sizes: with 3 blocks plus 1234 bytes this is three full blocks then 1234;
        // with exactly 4 blocks it is four full blocks and no zero-length write.
        std::vector<std::size_t> blocks(c.size / firmware::kImageBlockSize, firmware::kImageBlockSize);
        if (c.size % firmware::kImageBlockSize != 0)
            blocks.push_back(c.size % firmware::kImageBlockSize);
        EXPECT_EQ(bus.imageWriteSizes(id), blocks);
    }
}

// The kernel driver's transfer in flight when a write is cut still reaches the printer, so a
// cut write is never resumed: the transfer fails with a message, and the printer has received
// a prefix of the image, no byte of it twice. A printer that stops taking data is given up
// after the stall limit, and the transfer fails the same way.
TEST_F(Transfer, WriteCutShortOrStalledFailsTheTransferAndIsNeverResumed)
{
    const std::size_t size = 5 * firmware::kImageBlockSize + 77;
    const std::vector<std::uint8_t> image = imageOfSize(size);
    const std::string imageText(image.begin(), image.end());
    carry(image);
    struct Case {
        const char* what;
        void (*fault)(PrinterConfig&);
        std::size_t received;
        std::uint32_t tookMs;
    };
    // In each signal case the transfer in flight still arrives, so the received count includes it:
    // two whole blocks plus one driver transfer, or one block plus five transfers.
    const Case cases[] = {
        {"a signal during the first transfer of the third block",
         [](PrinterConfig& c) { c.interruptEveryNthWrite = 3; },
         2 * firmware::kImageBlockSize + platform::sim::kDriverTransferSize, 0},
        {"a signal during the fifth transfer of the second block: a short count",
         [](PrinterConfig& c) {
             c.interruptEveryNthWrite = 2;
             c.interruptAtTransfer = 4;
         },
         firmware::kImageBlockSize + 5 * platform::sim::kDriverTransferSize, 0},
        {"the printer stops taking data", [](PrinterConfig& c) { c.stopsTakingDataAfter = 3 * firmware::kImageBlockSize + 5; },
         3 * firmware::kImageBlockSize + 5, platform::writeStallLimitMs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shown.clear();
        PrinterConfig config;
        // Keeps the received bytes so they can be compared with the image's prefix, not just
        // counted.
        config.keepImageBytes = true;
        c.fault(config);
        const int id = printerInFlashMode(config);

        const std::uint32_t start = clock.tickMs();
        EXPECT_EQ(send(bus.currentPath(id), id), 0);
        // Signals cost no virtual time; only the stall case advances the clock, by exactly the
        // stall limit.
        EXPECT_EQ(clock.tickMs() - start, c.tookMs);
        EXPECT_EQ(bus.imageLength(id), c.received);
        // Matching the image's prefix byte for byte shows that no block was resent after the cut.
        EXPECT_TRUE(bus.imageBytes(id) == imageText.substr(0, c.received));
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].key, "");
        EXPECT_FALSE(shown[0].description.empty());
        EXPECT_EQ(shown[0].handlesOpenMeanwhile, 0);
        // Unplugging lets the next case plug a fresh printer; the carried image stays installed.
        bus.unplug(id);
    }
}

TEST_F(Transfer, UnplugMidTransferShowsTheFailureAfterClosingTheDevice)
{
    const std::vector<std::uint8_t> image = imageOfSize(5 * firmware::kImageBlockSize);
    carry(image);
    PrinterConfig config;
    // The printer leaves partway through the third block, at 2 blocks plus 100 bytes.
    config.dropAfterImageBytes = 2 * firmware::kImageBlockSize + 100;
    const int id = printerInFlashMode(config);

    EXPECT_EQ(send(bus.currentPath(id), id), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].key, "");
    EXPECT_FALSE(shown[0].description.empty());
    // No handle was open when the message was shown, so the device was closed first.
    EXPECT_EQ(shown[0].handlesOpenMeanwhile, 0);
    EXPECT_EQ(bus.openHandles(id), 0);
}

TEST_F(Transfer, DeviceThatCannotBeOpenedGivesZeroWithoutAMessage)
{
    const std::vector<std::uint8_t> image = imageOfSize(1000);
    carry(image);

    const int gone = printerInFlashMode();
    // The path is taken before the unplug, so it names a device that no longer exists.
    const std::u16string stalePath = bus.currentPath(gone);
    bus.unplug(gone);
    EXPECT_EQ(send(stalePath), 0);

    // Held by another program.
    const int busy = printerInFlashMode();
    bus.configure(busy, [](PrinterConfig& c) { c.busyOnOpen = true; });
    EXPECT_EQ(send(bus.currentPath(busy)), 0);
    EXPECT_EQ(bus.imageLength(busy), 0u);

    // An empty path is a third open failure; none of the three shows a message.
    EXPECT_EQ(send(u""), 0);
    EXPECT_TRUE(shown.empty());
}

TEST_F(Transfer, ImageFailuresShowTheirMessageAndNeverOpenTheDevice)
{
    const std::vector<std::uint8_t> image = imageOfSize(1000);
    struct Case {
        const char* what;
        bool moduleAvailable = true;
        bool present = true;
        bool empty = false;
        bool loadFails = false;
        bool lockFails = false;
        std::string message;  // empty: none
    };
    // The fifth case sets both "not present" and "empty", and expects the not-found message, so a
    // missing image is reported before its size is checked.
    const std::vector<Case> cases = {
        {"own executable not available", false, true, false, false, false, ""},
        {"no image carried", true, false, false, false, false, "StrRes_FiirmwareNotFound"},
        {"image cannot be loaded", true, true, false, true, false, "StrRes_FirmwareLoadFail"},
        {"image of 0 bytes", true, true, true, false, false, "StrRes_FirmwareZeroBytes"},
        {"missing is told before its size", true, false, true, false, false, "StrRes_FiirmwareNotFound"},
        {"bytes not addressable", true, true, false, false, true, ""},
    };
    const int id = printerInFlashMode();
    const int opensBefore = bus.openCount(id);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shown.clear();
        // Resources are reset for every case so that one case's failure flags do not carry into
        // the next.
        resources = {};
        resources.moduleAvailable = c.moduleAvailable;
        resources.loadFails = c.loadFails;
        resources.lockFails = c.lockFails;
        if (c.present)
            resources.resources[firmware::kImageResourceId] =
                c.empty ? std::span<const std::uint8_t>() : std::span<const std::uint8_t>(image);
        platform::setResourcesForTesting(&resources);

        EXPECT_EQ(send(bus.currentPath(id)), 0);
        if (c.message.empty()) {
            EXPECT_TRUE(shown.empty());
        } else {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].key, c.message);
        }
    }
    // An unchanged open count proves that no image failure ever reached the device.
    EXPECT_EQ(bus.openCount(id), opensBefore);
    EXPECT_EQ(bus.imageLength(id), 0u);
}

TEST_F(Transfer, ProgramLinkedWithoutAnImageCarriesNone)
{
    // `carry` is never called here, so no test resources are installed and the image lookup must
    // report it missing.
    const int id = printerInFlashMode();
    const int opensBefore = bus.openCount(id);
    EXPECT_EQ(send(bus.currentPath(id)), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].key, "StrRes_FiirmwareNotFound");
    EXPECT_EQ(bus.openCount(id), opensBefore);
}

}  // namespace
