// The window's side of the package: which message each rejection shows, and the transfer
// worker's result flag.

#include <gtest/gtest.h>

#include <QApplication>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "AutoAnswer.h"
#include "firmware/BuildConstants.h"
#include "firmware/Transfer.h"
#include "platform/Clock.h"
#include "platform/ErrorBox.h"
#include "platform/Resource.h"
#include "platform/sim/SimulatedBus.h"
#include "FlashModePrinter.h"
#include "printer_link/PrinterLink.h"
#include "ui/Form1.h"
#include "ui/UI_Message.h"

// The system's font configuration keeps a few bytes for the life of the process; under the
// leak checker that is not ours to fix.
extern "C" const char* __lsan_default_suppressions()
{
    // Each line of the returned text is one suppression; this pattern matches any leak whose stack
    // passes through that library.
    return "leak:libfontconfig.so\n";
}

namespace {

// A package name accepted for the product these tests use; its build number, 2342D, is what the
// accepted case expects back.
constexpr const char16_t* kThisBuildFile =
    u"io_tarvin_dist_pp1_016.2342D_nonassert_appsigned_lbi_rootfs_secure_signed.fhx";

class Form1Firmware : public ::testing::Test {
protected:
    // One QApplication serves the whole process, so it is made only when none exists; argc and
    // argv are static because the application keeps referring to them, and it is never deleted, so
    // it outlives every test.
    static void SetUpTestSuite()
    {
        if (QApplication::instance() == nullptr) {
            static int argc = 1;
            static char name[] = "firmware_form1_test";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
    }

    // Each test starts from a zeroed roster on the virtual clock and simulated bus; every message
    // is answered and recorded, with checks that it is of type 1 and carries no printer counts,
    // and error boxes are recorded instead of shown. The form is built after these hooks, then
    // loads its string tables and default language so that lookUpText gives the very texts the
    // messages are compared with.
    void SetUp() override
    {
        std::memset(&gFDUPrinterInfo, 0, sizeof gFDUPrinterInfo);
        platform::setClock(&clock);
        platform::setDeviceBus(&bus);
        answerMessagesAutomatically([this](const UI_MessageInfo& info, UI_Message&) {
            EXPECT_EQ(info.MsgType, 1);
            EXPECT_EQ(info.TotalPrinters, 0);
            EXPECT_EQ(info.UpdatedPrinters, 0);
            messages.push_back(info.MessageStr);
        });
        platform::setErrorBoxHook([this](const std::u16string& text, const std::u16string&) {
            errorBoxes.push_back(QString::fromStdU16String(text));
        });
        form = std::make_unique<Form1>();
        form->openStringTables();
        form->App_SelectDefaultLanguage();
    }

    // The form goes first, while the bus and clock it was built against are still installed; then
    // every override is cleared so the next test sees none of this one's members.
    void TearDown() override
    {
        form.reset();
        build::setConstantsForTesting(nullptr, nullptr);
        platform::setResourcesForTesting(nullptr);
        platform::setErrorBoxHook(nullptr);
        answerMessagesAutomatically({});
        platform::setDeviceBus(nullptr);
        platform::setClock(nullptr);
    }

    platform::VirtualClock clock;
    platform::sim::SimulatedBus bus;
    std::unique_ptr<Form1> form;
    std::vector<QString> messages;
    std::vector<QString> errorBoxes;
};

// Each case sets the build constants and expects the check to fail, leave the build-number
// argument as it was, and show exactly one non-empty message equal to the current language's text
// for the key: a null package name, another product's prefix, no signature part, a .bin extension
// and an unknown product.
TEST_F(Form1Firmware, EachRejectionShowsItsOwnMessageAndKeepsTheBuildNumber)
{
    struct Case {
        const char16_t* product;
        const char16_t* fileName;
        const char* key;
    };
    const std::vector<Case> cases = {
        {u"ORVANTIS KVA3303", nullptr, "StrRes_FhxFileMissing"},
        {u"ORVANTIS KVB6600", kThisBuildFile, "StrRes_FhxMismatch"},
        {u"ORVANTIS KVA3303", u"io_tarvin_dist_pp1_016.2342D.fhx", "StrRes_FhxUnsigned"},
        {u"ORVANTIS KVA3303", u"io_tarvin_dist_pp1_016.2342D_secure_signed.bin", "StrRes_FhxInvalidExtension"},
        {u"ORVANTIS KVA3399", kThisBuildFile, "StrRes_FhxUnsupportedProduct"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        messages.clear();
        build::setConstantsForTesting(c.product, c.fileName);
        QString buildNumber = QStringLiteral("unchanged");
        EXPECT_FALSE(form->App_IsCorrectFlashFile(buildNumber));
        EXPECT_EQ(buildNumber, QStringLiteral("unchanged"));
        // Fatal, so messages[0] is never read when no message came.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_FALSE(messages[0].isEmpty());
        EXPECT_EQ(messages[0], form->lookUpText(c.key));
    }
    // The missing name was also told in the lower layer's box, before the message.
    EXPECT_EQ(errorBoxes.size(), 1u);
}

// With matching product and package the text between the prefix and the first underscore, 2342D,
// is written back and nothing is shown.
TEST_F(Form1Firmware, AcceptedPackageGivesItsBuildNumberSilently)
{
    build::setConstantsForTesting(u"ORVANTIS KVA3303", kThisBuildFile);
    QString buildNumber;
    EXPECT_TRUE(form->App_IsCorrectFlashFile(buildNumber));
    EXPECT_EQ(buildNumber, QStringLiteral("2342D"));
    EXPECT_TRUE(messages.empty());
}

// The carried image is 100,000 bytes of 0x5A served from the test resources, and the printer must
// end up with all of them.
TEST_F(Form1Firmware, SendWorkerSetsTheFlagFromTheTransfer)
{
    const std::vector<std::uint8_t> image(100'000, 0x5A);
    platform::ResourcesForTesting resources;
    resources.resources[firmware::kImageResourceId] = std::span<const std::uint8_t>(image);
    platform::setResourcesForTesting(&resources);

    const int id = plugPrinterInFlashMode(bus, clock);
    const std::u16string path = bus.currentPath(id);
    // Slot 2 gets the simulated printer's path, and DeviceCount 3 puts index 2 inside the roster;
    // the roster was zeroed in SetUp, so the copied path is ended by the zero after it.
    std::copy(path.begin(), path.end(), gFDUPrinterInfo.FlashModePrinters.DevicePath[2]);
    gFDUPrinterInfo.FlashModePrinters.DeviceCount = 3;

    // The flag is preset to the opposite of the expected value, so a worker that leaves it alone
    // fails the check.
    gFhxSendStatus = 0;
    form->App_BGWorker_SendFlashFile(2);
    EXPECT_EQ(gFhxSendStatus, 1);
    EXPECT_EQ(bus.imageLength(id), image.size());

    // A slot without a printer, and indexes outside the roster, send nothing and fail.
    for (std::int32_t index : {0, -1, kMaxPrinters}) {
        // Index 0 lies inside the count but its slot has no path; -1 and kMaxPrinters lie outside
        // the arrays. Each must set the flag to 0 without showing a message.
        gFhxSendStatus = 1;
        form->App_BGWorker_SendFlashFile(index);
        EXPECT_EQ(gFhxSendStatus, 0) << index;
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(Form1Firmware, TransferFailuresAreToldInTheCurrentLanguageOrInTheirOwnWords)
{
    const int id = plugPrinterInFlashMode(bus, clock);
    const std::u16string path = bus.currentPath(id);

    // No image carried: the table's text, not its key.
    platform::ResourcesForTesting noImage;
    platform::setResourcesForTesting(&noImage);
    // With no image resource the transfer gives 0 and one message equal to the looked-up text, so
    // the key was translated rather than shown.
    EXPECT_EQ(form->App_CopyFirmwareRCDATAResourceToPrinter(path.c_str()), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_FALSE(messages[0].isEmpty());
    EXPECT_EQ(messages[0], form->lookUpText("StrRes_FiirmwareNotFound"));

    // A language whose table lacks the text shows nothing, and the transfer still fails.
    messages.clear();
    // Slot 9 selects a table without that text: no message at all is expected, and the default
    // language is restored before the next step.
    form->gLanguageImageListIndex = 9;
    EXPECT_EQ(form->App_CopyFirmwareRCDATAResourceToPrinter(path.c_str()), 0);
    EXPECT_TRUE(messages.empty());
    form->App_SelectDefaultLanguage();

    // A printer unplugged mid-stream: the write's own description.
    const std::vector<std::uint8_t> image(3 * firmware::kImageBlockSize, 0x5A);
    platform::ResourcesForTesting carried;
    carried.resources[firmware::kImageResourceId] = std::span<const std::uint8_t>(image);
    platform::setResourcesForTesting(&carried);
    bus.configure(id, [](platform::sim::PrinterConfig& c) { c.dropAfterImageBytes = firmware::kImageBlockSize + 10; });
    EXPECT_EQ(form->App_CopyFirmwareRCDATAResourceToPrinter(path.c_str()), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], QString::fromUtf8(std::strerror(ENODEV)));
}

}  // namespace
