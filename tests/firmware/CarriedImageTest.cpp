// Built twice: once carrying a small image, once an empty one, each linked in the way the
// utility carries its own (fdu_add_carried_image). CARRIED_IMAGE_FILE names the file linked in.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>

#include <cstring>
#include <string>
#include <vector>

#include "firmware/Transfer.h"
#include "platform/Clock.h"
#include "platform/Resource.h"
#include "platform/sim/SimulatedBus.h"
#include "FlashModePrinter.h"

namespace {

// Reads the file CARRIED_IMAGE_FILE names as the expected bytes; a failed open is recorded as a
// failure but does not stop the test.
QByteArray fileLinkedIn()
{
    QFile file(QStringLiteral(CARRIED_IMAGE_FILE));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Looks the image up by kImageResourceId through the platform resource calls, checks that another
// id finds nothing, so the lookup goes by id, then compares the size and every byte with the file.
TEST(CarriedImage, IsFoundByItsIdWithTheBytesOfTheFile)
{
    const QByteArray expected = fileLinkedIn();
    const platform::Module* module = platform::ownModule();
    const platform::ResourceEntry* entry = platform::findResource(module, firmware::kImageResourceId);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(platform::findResource(module, 112), nullptr);
    // A fatal check here keeps the memcmp below from reading past the resource when the sizes
    // differ.
    ASSERT_EQ(platform::sizeofResource(module, entry), static_cast<std::size_t>(expected.size()));

    const platform::LoadedResource* loaded = platform::loadResource(module, entry);
    const std::uint8_t* bytes = platform::lockResource(loaded);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::memcmp(bytes, expected.constData(), static_cast<std::size_t>(expected.size())), 0);
    platform::freeResource(loaded);
}

TEST(CarriedImage, GoesToThePrinterAsCarried)
{
    platform::VirtualClock clock;
    platform::setClock(&clock);
    platform::sim::SimulatedBus bus;
    platform::setDeviceBus(&bus);

    const int id = plugPrinterInFlashMode(bus, clock);
    // Counted after the plug's own open, so the empty case can show that the transfer never opened
    // the device.
    const int opensBefore = bus.openCount(id);

    std::vector<std::string> shown;
    // A null key is kept as an empty string, since a std::string cannot be built from a null
    // pointer.
    const std::int32_t result = firmware::copyCarriedImageToDevice(
        bus.currentPath(id).c_str(), [&](const firmware::TransferMessage& m) { shown.push_back(m.key ? m.key : ""); });

    const QByteArray expected = fileLinkedIn();
    // The build decides the branch: an empty image must fail with the zero-bytes message alone and
    // no open; a non-empty one must succeed silently, the printer holding the file's length and
    // SHA-256.
    if (expected.isEmpty()) {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(shown, std::vector<std::string>{"StrRes_FirmwareZeroBytes"});
        EXPECT_EQ(bus.openCount(id), opensBefore);
    } else {
        EXPECT_EQ(result, 1);
        EXPECT_TRUE(shown.empty());
        EXPECT_EQ(bus.imageLength(id), static_cast<std::uint64_t>(expected.size()));
        EXPECT_EQ(bus.imageSha256Hex(id),
                  QCryptographicHash::hash(expected, QCryptographicHash::Sha256).toHex().toStdString());
    }
    // Cleared so that no later test reaches this test's clock and bus after they are destroyed.
    platform::setDeviceBus(nullptr);
    platform::setClock(nullptr);
}

}  // namespace
