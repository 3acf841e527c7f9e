// The printer roster and the start-up sequence on simulated printers.

#include "WorkflowFixture.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QListWidget>

#include <cstring>

#include "firmware/BuildConstants.h"
#include "printer_link/PrinterLink.h"
#include "workflow/DeviceChangeNotices.h"

namespace {

// Builds the text a roster row shows for a serial: the product name followed by "[SN#:serial]", so
// entryFor("CN0001") ends in "[SN#:CN0001]".
QString entryFor(const char* serial)
{
    return QString::fromStdU16String(build::productName()) + "[SN#:" + serial + "]";
}

// True only when the slot's selected flag is zero and its name, path and serial fields all match a
// zeroed kTextLength buffer byte for byte, so a slot left over from a longer roster counts as
// filled.
bool slotIsEmpty(const USBPrinterClassDeviceInfo& roster, int slot)
{
    static const char16_t empty[kTextLength] = {};
    return roster.Selected[slot] == 0 && std::memcmp(roster.DeviceName[slot], empty, sizeof empty) == 0 &&
           std::memcmp(roster.DevicePath[slot], empty, sizeof empty) == 0 &&
           std::memcmp(roster.SerialNumber[slot], empty, sizeof empty) == 0;
}

}  // namespace

// Of four plugged printers, the one with another model and the one whose raw device ID is replaced
// are left out; the other two keep their plug order, and no row starts ticked.
TEST_F(WorkflowTest, ListShowsTheProductsIdlePrintersOnlyInDiscoveryOrder)
{
    plugPrinter("CN0001");
    plugPrinter("OT0001", [](auto& c) { c.model = "KVA2210"; });
    plugPrinter("CN0005", [](auto& c) { c.rawDeviceId = "MFG:HP;MDL:reflash;SN:CN0005;S:0;"; });
    plugPrinter("CN0002");
    startWindow();

    EXPECT_EQ(rosterEntries(), QStringList({entryFor("CN0001"), entryFor("CN0002")}));
    EXPECT_EQ(gFDUPrinterInfo.IdleModePrinters.DeviceCount, 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(form->SupportedPrinterCheckedListBox->item(i)->checkState(), Qt::Unchecked);
}

// Row 0 is ticked before the change, so the rebuild after plugging an unsupported device must drop
// that tick even though the count stays at two.
TEST_F(WorkflowTest, EveryDeviceChangeRebuildsTheListAndDropsTicks)
{
    plugPrinter("CN0001");
    const int second = plugPrinter("CN0002");
    startWindow();
    tick(0);

    // Any device, not only a printer, leads to a rebuild.
    plugPrinter("OT0001", [](auto& c) { c.model = "KVA2210"; });
    notifyDeviceChange();
    EXPECT_EQ(rosterEntries().size(), 2);
    EXPECT_EQ(form->SupportedPrinterCheckedListBox->item(0)->checkState(), Qt::Unchecked);

    // Fewer supported printers than before: nothing of the old slot stays behind.
    bus->unplug(second);
    notifyDeviceChange();
    EXPECT_EQ(rosterEntries(), QStringList({entryFor("CN0001")}));
    EXPECT_EQ(gFDUPrinterInfo.IdleModePrinters.DeviceCount, 1);
    // Every slot after the one remaining printer, up to kMaxPrinters, must be cleared in full.
    for (int slot = 1; slot < kMaxPrinters; ++slot)
        EXPECT_TRUE(slotIsEmpty(gFDUPrinterInfo.IdleModePrinters, slot)) << slot;
}

TEST_F(WorkflowTest, BurstOfDeviceChangesDuringARebuildLeadsToOneRebuild)
{
    const int printer = plugPrinter("CN0001");
    startWindow();
    int rebuilds = 0;
    bool burstSent = false;
    // Counts each enumeration of the bus; only the first one posts four more notices, which arrive
    // while the rebuild is still running.
    reorderingBus->onEnumerate = [&] {
        ++rebuilds;
        // The system keeps reporting changes while the list is being rebuilt.
        if (!burstSent) {
            burstSent = true;
            for (int i = 0; i < 4; ++i)
                postDeviceChangeNotice(form.get());
        }
    };

    notifyDeviceChange(1);
    EXPECT_EQ(rebuilds, 1);
    // The detection flag must be back at zero once the burst has been handled, or the next change
    // could be ignored.
    EXPECT_EQ(form->gUSBPnPDetected, 0);

    // Notices queued together before the first is handled are dispatched by that rebuild too.
    rebuilds = 0;
    notifyDeviceChange(5);
    EXPECT_EQ(rebuilds, 1);

    // A handled burst does not block the next change.
    rebuilds = 0;
    // After the unplug, one notice must give exactly one rebuild, and the roster must end up
    // empty.
    bus->unplug(printer);
    notifyDeviceChange(1);
    EXPECT_EQ(rebuilds, 1);
    EXPECT_TRUE(rosterEntries().isEmpty());
}

TEST_F(WorkflowTest, StartUpPutsTheBuildIntoTheTitle)
{
    startWindow();
    // The build text starts with three spaces; both the label's end and the stored string must
    // match it exactly.
    EXPECT_TRUE(form->FDUProductNameLabel->text().endsWith("   [Build: 2342D]")) << form->FDUProductNameLabel->text().toStdString();
    EXPECT_EQ(form->gFhxBuildNumStr, "   [Build: 2342D]");
    EXPECT_TRUE(messages.empty());
}

TEST_F(WorkflowTest, RejectedPackageClosesTheWindowAfterTheRosterWasBuilt)
{
    // Counts Close events seen by the window and returns false, so each close still goes through.
    struct CloseCounter : QObject {
        int closes = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            closes += e->type() == QEvent::Close ? 1 : 0;
            return false;
        }
    } counter;
    const int printer = plugPrinter("CN0001");
    build::setConstantsForTesting(build::productName(), u"io_tarvin_dist_pp1_016.2342D_nonassert_rootfs.fhx");
    form = std::make_unique<Form1>();
    form->installEventFilter(&counter);
    form->App_Form1Load_Handler();
    // The constants are cleared right after the load handler and before any ASSERT, so an early
    // return from a failed check cannot leave the test package in place.
    build::setConstantsForTesting(nullptr, nullptr);

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].type, 1);
    QStringList rejections;
    for (const char* key : {"StrRes_FhxFileMissing", "StrRes_FhxMismatch", "StrRes_FhxUnsigned",
                            "StrRes_FhxInvalidExtension", "StrRes_FhxUnsupportedProduct", "StrRes_FhxFileError"})
        rejections << text(key);
    EXPECT_TRUE(rejections.contains(messages[0].text)) << messages[0].text.toStdString();
    EXPECT_EQ(counter.closes, 1);
    EXPECT_FALSE(form->isVisible());
    // A nonzero open count shows the printers were enumerated before the package was rejected and
    // the window closed.
    EXPECT_GT(bus->openCount(printer), 0);
    EXPECT_TRUE(form->gFhxBuildNumStr.isEmpty());
}

TEST_F(WorkflowTest, APrinterThatCannotBeListedIsNamedUnderTheListWithWhatToDo)
{
    using Reason = platform::UnusablePrinter::Reason;
    // Each case replaces the bus's list of unusable printers and names the string key the label
    // must show; a non-empty holder fills the key's argument, as with "usb".
    const struct {
        const char* name;
        std::vector<platform::UnusablePrinter> unusable;
        const char* key;
        QString holder;
    } cases[] = {
        {"a program the system names", {{Reason::HeldByProgram, "Printer", "usb", false}}, "StrRes_PrinterHeld", "usb"},
        {"a program nobody names", {{Reason::HeldByProgram, "Printer", "", false}}, "StrRes_PrinterHeldUnknown", {}},
        {"the IPP-over-USB service, twice",
         {{Reason::HeldByProgram, "A", "", true}, {Reason::HeldByProgram, "B", "ipp-usb", true}},
         "StrRes_PrinterHeldIppOverUsb", {}},
        {"no permission", {{Reason::NoPermission, "Printer", "", false}}, "StrRes_PrinterNoPermission", {}},
    };
    plugPrinter("CN0001");
    startWindow();
    QLabel* notice = form->HeldPrinterLabel;
    EXPECT_TRUE(notice->isHidden());
    for (const auto& c : cases) {
        reorderingBus->unusable = c.unusable;
        notifyDeviceChange(3);
        QString expected = text(c.key);
        if (!c.holder.isEmpty())
            expected = expected.arg(c.holder);
        EXPECT_FALSE(expected.isEmpty()) << c.name;
        EXPECT_FALSE(notice->isHidden()) << c.name;
        // The IPP-over-USB case lists two printers, but the label still shows a single text.
        EXPECT_EQ(notice->text(), expected) << c.name;  // one line, however many printers and notices
    }
    EXPECT_EQ(rosterEntries(), QStringList({entryFor("CN0001")}));
    EXPECT_TRUE(messages.empty());  // said in the window, not in a dialog

    // In the next language too.
    const QString before = notice->text();
    // The last case left the no-permission text in place, so after the language toggle the label
    // must show that key in the new language, which differs from the earlier text.
    form->App_LangButton_Handler();
    EXPECT_EQ(notice->text(), text("StrRes_PrinterNoPermission"));
    EXPECT_NE(notice->text(), before);
}

TEST_F(WorkflowTest, APrinterLetGoByItsHolderIsListedWithoutAnyDeviceChange)
{
    reorderingBus->unusable = {{platform::UnusablePrinter::Reason::HeldByProgram, "Printer", "usb", false}};
    startWindow();
    ASSERT_FALSE(form->HeldPrinterLabel->isHidden());
    EXPECT_TRUE(rosterEntries().isEmpty());

    // The holder lets go: the printer becomes free, which changes no device.
    reorderingBus->unusable.clear();
    plugPrinter("CN0001");
    QElapsedTimer waited;
    waited.start();
    // Events are processed in 50 ms slices for up to 10 s with no device-change notice, so the
    // window has to notice the freed printer by itself.
    while (!form->HeldPrinterLabel->isHidden() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(form->HeldPrinterLabel->isHidden());
    EXPECT_EQ(rosterEntries(), QStringList({entryFor("CN0001")}));
}
