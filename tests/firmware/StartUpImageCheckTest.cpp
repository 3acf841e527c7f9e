// Built three times, each carrying a small image linked in as the utility carries its own:
//   intact   its digest matches the image
//   damaged  the digest built in is that of other bytes, as when the image was changed on disk
//   sample   the image is marked as the generated sample
// CARRIED_IMAGE_FILE names the file linked in; IMAGE_DAMAGED and IMAGE_IS_SAMPLE say which.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QLabel>

#include <memory>
#include <vector>

#include "AutoAnswer.h"
#include "firmware/BuildConstants.h"
#include "firmware/CarriedImage.h"
#include "platform/Clock.h"
#include "platform/ErrorBox.h"
#include "platform/sim/SimulatedBus.h"
#include "printer_link/PrinterLink.h"
#include "ui/Form1.h"
#include "ui/UI_Message.h"

// Same suppression as the window tests: leaks through the font configuration library are not
// reported.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

// Lowercase hex of the SHA-256 of the linked-in file, in the same form as the check's own digests,
// so plain string comparison works.
std::string sha256OfFileLinkedIn()
{
    QFile file(QStringLiteral(CARRIED_IMAGE_FILE));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex().toStdString();
}

class StartUpImageCheck : public ::testing::Test {
protected:
    // The same single, never-deleted QApplication for the process, with static argc and argv that
    // outlive it.
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "firmware_start_up_image_check_test";
        static char* argv[] = {name, nullptr};
        if (QApplication::instance() == nullptr)
            new QApplication(argc, argv);
    }

    // Zeroes the roster, installs the virtual clock and simulated bus, records type-1 messages and
    // swallows error boxes, so each test starts from the same state.
    void SetUp() override
    {
        std::memset(&gFDUPrinterInfo, 0, sizeof gFDUPrinterInfo);
        platform::setClock(&clock);
        platform::setDeviceBus(&bus);
        // One idle printer with the default configuration, plugged before any window exists so
        // that start-up finds it; its id lets the damaged case check that nothing was written to
        // it.
        printer = bus.plug({});
        answerMessagesAutomatically([this](const UI_MessageInfo& info, UI_Message&) {
            EXPECT_EQ(info.MsgType, 1);
            messages.push_back(info.MessageStr);
        });
        platform::setErrorBoxHook([](const std::u16string&, const std::u16string&) {});
    }

    void TearDown() override
    {
        answerMessagesAutomatically({});
        platform::setErrorBoxHook(nullptr);
        platform::setDeviceBus(nullptr);
        platform::setClock(nullptr);
    }

    platform::VirtualClock clock;
    platform::sim::SimulatedBus bus;
    int printer = 0;
    std::vector<QString> messages;
};

// checkCarriedImage holds two digests: the one built into the program, which must equal
// build::carriedImageSha256(), and one taken over the carried bytes, which must equal the file's.
// Whether they agree, the intact flag and carriedImageFoundDamaged() must all follow
// IMAGE_DAMAGED, and carriesSampleImage() must follow IMAGE_IS_SAMPLE.
TEST_F(StartUpImageCheck, DigestIsThatOfTheImageAsBuiltUnlessDamaged)
{
    const firmware::CarriedImageCheck check = firmware::checkCarriedImage();
    // Fatal, so a null digest is never compared as text below.
    ASSERT_NE(build::carriedImageSha256(), nullptr);
    EXPECT_EQ(check.expectedSha256, build::carriedImageSha256());
    EXPECT_EQ(check.foundSha256, sha256OfFileLinkedIn());
    EXPECT_EQ(check.intact, !IMAGE_DAMAGED);
    EXPECT_EQ(check.expectedSha256 == check.foundSha256, !IMAGE_DAMAGED);
    EXPECT_EQ(firmware::carriedImageFoundDamaged(), bool(IMAGE_DAMAGED));
    EXPECT_EQ(build::carriesSampleImage(), bool(IMAGE_IS_SAMPLE));
}

TEST_F(StartUpImageCheck, DamagedImageIsToldAndTheWindowNeverShows)
{
    // processEvents runs whatever show queued before the checks are made.
    Form1 form;
    form.show();
    QCoreApplication::processEvents();

    // The first printer was asked who it is (the roster comes first) but was sent nothing.
    EXPECT_TRUE(bus.idleWrites(printer).empty());
    // Damaged: the window stays hidden, exactly one message is shown, in the default language
    // (German wording), and no build number is kept for the title.
    if (IMAGE_DAMAGED) {
        EXPECT_FALSE(form.isVisible());
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], form.lookUpText("StrRes_FirmwareImageDamaged"));
        EXPECT_TRUE(messages[0].startsWith(QStringLiteral("FEHLER: Das Firmware-Abbild")));
        EXPECT_TRUE(form.gFhxBuildNumStr.isEmpty());
    } else {
        // Intact: the window shows, nothing is reported, and the build tag is three blanks then
        // the number taken from the package name.
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(form.gFhxBuildNumStr, QStringLiteral("   [Build: 2342D]"));
        form.close();
    }
}

// In each of the four language slots the damaged-image text has exactly two CRLF pairs and no
// other line feed, so three lines on every system; the sample notice is also present in each slot.
TEST_F(StartUpImageCheck, EveryLanguageTellsOfTheDamagedImageOnThreeLines)
{
    Form1 form;
    form.openStringTables();
    for (std::int32_t slot = 0; slot < 4; ++slot) {
        form.gLanguageImageListIndex = slot;
        const QString text = form.lookUpText("StrRes_FirmwareImageDamaged");
        EXPECT_EQ(text.count(QStringLiteral("\r\n")), 2) << slot;
        EXPECT_EQ(text.count(QLatin1Char('\n')), 2) << slot;
        EXPECT_FALSE(form.lookUpText("StrRes_SampleImageNotice").isEmpty()) << slot;
    }
}

// Skipped in the damaged build, where the window never shows and there is no title to read.
TEST_F(StartUpImageCheck, OnlyTheSampleSaysSoInTheTitleInEveryLanguage)
{
    if (IMAGE_DAMAGED)
        GTEST_SKIP() << "this build's window never shows";
    Form1 form;
    form.show();
    ASSERT_TRUE(form.isVisible());

    // German first (an ORVANTIS build), then English, Spanish, French.
    const std::vector<QString> notices = {
        QStringLiteral("[BEISPIELABBILD - KEINE DRUCKER-FIRMWARE]"),
        QStringLiteral("[IMAGEN DE MUESTRA - NO ES UN FIRMWARE]"),
        QStringLiteral("[IMAGE D'EXEMPLE - PAS UN MICROLOGICIEL]"),
        QStringLiteral("[SAMPLE IMAGE - NOT A PRINTER FIRMWARE]"),
    };
    // The title is the product name with " FDU", then, only for the sample, three blanks and the
    // notice, then three blanks and the build tag; at start the notice is notices[0].
    const QString atStart = IMAGE_IS_SAMPLE ? QStringLiteral("ORVANTIS KVA3303 FDU   ") + notices[0] +
                                                  QStringLiteral("   [Build: 2342D]")
                                            : QStringLiteral("ORVANTIS KVA3303 FDU   [Build: 2342D]");
    EXPECT_EQ(form.FDUProductNameLabel->text(), atStart);
    // Each press of the language button must bring the next notice in the vector's order, in both
    // the label and the window title.
    for (const QString& notice : {notices[1], notices[2], notices[3]}) {
        form.App_LangButton_Handler();
        const QString expected = IMAGE_IS_SAMPLE
                                     ? QStringLiteral("ORVANTIS KVA3303 FDU   ") + notice + QStringLiteral("   [Build: 2342D]")
                                     : QStringLiteral("ORVANTIS KVA3303 FDU   [Build: 2342D]");
        EXPECT_EQ(form.FDUProductNameLabel->text(), expected);
        EXPECT_EQ(form.windowTitle(), expected);
    }
    form.close();
}

}  // namespace
