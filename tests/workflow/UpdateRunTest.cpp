// The update run on simulated printers: what each row shows, what each printer receives, and
// the result the user is given.

#include "WorkflowFixture.h"

#include <QCryptographicHash>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "printer_link/PrinterLink.h"
#include "workflow/UpdateRun.h"

namespace {

// Hashes the bytes with Qt's SHA-256 and returns the digest as a hex string. The tests compare it
// with the simulated bus's record of what a printer received, so equal lengths alone cannot hide
// corrupted content.
std::string sha256Hex(const std::vector<std::uint8_t>& bytes)
{
    return QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                    QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

}  // namespace

// A single ticked printer passes through all six statuses in order: idle, setting flash mode, in
// flash mode, sending, storing, completed. The run ends with one result message that counts it as
// updated.
TEST_F(WorkflowTest, OnePrinterGoesThroughEveryStatusAndIsCounted)
{
    const int printer = plugPrinter("CN0001");
    startWindow();
    tick(0);
    pressStart();

    // Collects every text inserted at row 0 while the run went on, in the order it was shown.
    EXPECT_EQ(historyOfRow(0), (std::vector<QString>{
                                   text("StrRes_StatusInIdleMode"),
                                   text("StrRes_StatusSettingFlashMode"),
                                   text("StrRes_StatusInFlashMode"),
                                   text("StrRes_StatusSendingFhx"),
                                   text("StrRes_StatusStoringAndUpdating"),
                                   text("StrRes_StatusUpdateCompleted"),
                               }));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], runResult("StrRes_AllUpdated", 1, 1));

    // The byte count and the hash together show that the printer received the whole image exactly
    // once and unchanged.
    EXPECT_EQ(bus->imageLength(printer), image.size());
    EXPECT_EQ(bus->imageSha256Hex(printer), sha256Hex(image));
    EXPECT_EQ(gFDUPrinterInfo.UpdateState[0], kStateCompleted);

    // Finished: only CLOSE is left.
    EXPECT_EQ(form->MainTabControl->currentWidget(), form->ProgressTabPage);
    EXPECT_TRUE(form->AppCloseButton->isEnabled());
    EXPECT_FALSE(form->PrinterStatusButton->isEnabled());
    EXPECT_FALSE(form->LangButton->isEnabled());
    EXPECT_FALSE(form->CloseButton->isEnabled());
    EXPECT_FALSE(form->SupportedPrinterCheckedListBox->isEnabled());
    EXPECT_TRUE(form->Progress_UpdateStepsLabel->text().isEmpty());
}

// Three printers are plugged but only roster entries 1 and 2 are ticked. The status list must hold
// just those two, and the unticked first printer must be left alone.
TEST_F(WorkflowTest, RowsBelongToTheTickedPrintersInRosterOrder)
{
    const int first = plugPrinter("CN0001");
    plugPrinter("CN0002");
    plugPrinter("CN0003");
    startWindow();
    tick(1);
    tick(2);

    QStringList captionsWhileRow0Changed;
    // Right after each change, the changed row is the one highlighted in both lists.
    std::vector<QString> highlightErrors;
    // Row changes are reported from the model's rowsInserted signal, so the callback runs while
    // the run is still inside pressStart.
    onRowChange = [&](const RowChange& change) {
        if (change.row == 0)
            captionsWhileRow0Changed << form->Progress_UpdateStepsLabel->text();
        // The first text of each row appears while the rows are being built, before any selection
        // exists, so checking the highlight there would always fail.
        if (change.text == text("StrRes_StatusInIdleMode"))
            return;  // the rows are being laid out, nothing is highlighted yet
        // The check is deferred to the next turn of the event loop so that it sees the selection
        // made after the item was inserted. `change` is captured by value because the reference
        // passed in does not outlive this call.
        QTimer::singleShot(0, form.get(), [&, change] {
            for (QListWidget* list : {form->FDUPrinterListBox, form->FDUStatusListBox}) {
                const QList<QListWidgetItem*> selected = list->selectedItems();
                if (selected.size() != 1 || list->row(selected.front()) != change.row)
                    highlightErrors.push_back(list->objectName() + " after " + change.text);
            }
        });
    };
    pressStart();
    // gtest builds the streamed message only when the expectation fails, so front() is read only
    // when errors were recorded.
    EXPECT_TRUE(highlightErrors.empty()) << highlightErrors.front().toStdString();
    // Once the run is over, no row is left highlighted in either list.
    EXPECT_TRUE(form->FDUPrinterListBox->selectedItems().isEmpty());
    EXPECT_TRUE(form->FDUStatusListBox->selectedItems().isEmpty());

    ASSERT_EQ(form->FDUPrinterListBox->count(), 2);
    EXPECT_EQ(form->FDUPrinterListBox->item(0)->text(), "CN0002");
    EXPECT_EQ(form->FDUPrinterListBox->item(1)->text(), "CN0003");
    // No change may land on a third row, which would be a row for the unticked printer.
    for (const RowChange& change : rowChanges)
        EXPECT_LT(change.row, 2);
    EXPECT_EQ(historyOfRow(0).size(), 6u);
    EXPECT_EQ(historyOfRow(1).size(), 6u);
    EXPECT_EQ(rowTexts(), QStringList({text("StrRes_StatusUpdateCompleted"), text("StrRes_StatusUpdateCompleted")}));
    const QString step = text("StrRes_ProgressUpdateSteps");
    // The caption is read at each of row 0's six changes. It is empty while rows are laid out,
    // [1/3] for setting flash mode and in flash mode, [2/3] for sending and storing, and [3/3] at
    // completion.
    EXPECT_EQ(captionsWhileRow0Changed,
              QStringList({"", step + "[1/3]", step + "[1/3]", step + "[2/3]", step + "[2/3]", step + "[3/3]"}));

    // The unticked printer was asked who it is, and nothing more.
    EXPECT_TRUE(bus->idleWrites(first).empty());
    EXPECT_EQ(bus->imageLength(first), 0u);
    EXPECT_EQ(gFDUPrinterInfo.IdleModePrinters.Selected[0], 0);
    EXPECT_EQ(gFDUPrinterInfo.UpdateState[0], kStateNotInRun);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].total, 2);
    EXPECT_EQ(messages[0].updated, 2);
}

TEST_F(WorkflowTest, PrinterThatStaysInIdleModeGetsNoImage)
{
    // neverSwitches keeps the simulated printer in idle mode however it is asked to change.
    const int stubborn = plugPrinter("CN0001", [](auto& c) { c.neverSwitches = true; });
    startWindow();
    tick(0);
    // The simulated clock is read before START so that the time the run spent waiting can be
    // measured.
    const std::uint32_t started = clock.tickMs();
    pressStart();

    const std::vector<QString> history = historyOfRow(0);
    ASSERT_GE(history.size(), 3u);
    // The third status, where a successful run shows "in flash mode", reports the failed switch
    // instead.
    EXPECT_EQ(history[2], text("StrRes_StatusFlashModeFail"));
    EXPECT_EQ(history.back(), text("StrRes_StatusPrinterNotFound"));
    EXPECT_EQ(bus->imageLength(stubborn), 0u);
    EXPECT_EQ(gFDUPrinterInfo.UpdateState[0], kStateFailed);
    // Polled after 10 s and once more after 20 s before it was given up.
    EXPECT_GE(clock.tickMs() - started, 20000u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, text("StrRes_SomeUpdated"));
    EXPECT_EQ(messages[0].updated, 0);
}

// Two extra devices already identify themselves as flash-mode devices. One of them uses the serial
// of the listed but unticked printer, so a match on serial against the whole roster would wrongly
// pick it.
TEST_F(WorkflowTest, OnlyTheSelectedPrintersFlashModeDeviceReceivesTheImage)
{
    const int ticked = plugPrinter("CN0001");
    plugPrinter("CN0002");  // listed, not ticked
    // Two printers that already wait in flash mode; one carries the serial of the unticked one.
    const int strangerA = plugPrinter("CN0002", [](auto& c) { c.rawDeviceId = "MFG:HP;MDL:reflash;SN:CN0002;S:0;"; });
    const int strangerB = plugPrinter("CN0009", [](auto& c) { c.rawDeviceId = "MFG:HP;MDL:reflash;SN:CN0009;S:0;"; });
    startWindow();
    // The strangers are not listed, because only idle-mode printers make it into the roster.
    ASSERT_EQ(rosterEntries().size(), 2);
    tick(0);
    pressStart();

    EXPECT_EQ(bus->imageSha256Hex(ticked), sha256Hex(image));
    for (int stranger : {strangerA, strangerB}) {
        EXPECT_TRUE(bus->idleWrites(stranger).empty()) << stranger;
        EXPECT_EQ(bus->imageLength(stranger), 0u) << stranger;
    }
    const USBPrinterClassDeviceInfo& flash = gFDUPrinterInfo.FlashModePrinters;
    // Three flash-mode devices are expected: the ticked printer after its switch plus the two
    // strangers. Only one of them may be marked as selected.
    ASSERT_EQ(flash.DeviceCount, 3);
    int flagged = 0;
    for (int slot = 0; slot < flash.DeviceCount; ++slot)
        flagged += flash.Selected[slot];
    EXPECT_EQ(flagged, 1);
}

// With ReorderingBus enumerating paths backwards, the two printers show up in flash mode in the
// opposite order from the roster. The flash-mode slot 0 then holds CN0002.
TEST_F(WorkflowTest, PrintersComingBackInTheOppositeOrderEachGetTheirOwnImage)
{
    // A short storing time keeps the run brief. Both printers are ticked, so each must be matched
    // to its own flash-mode device.
    const int a = plugPrinter("CN0001", [](auto& c) { c.storeTimeMs = 1000; });
    const int b = plugPrinter("CN0002", [](auto& c) { c.storeTimeMs = 1000; });
    startWindow();
    tick(0);
    tick(1);
    reorderingBus->reversed = true;
    pressStart();

    const USBPrinterClassDeviceInfo& flash = gFDUPrinterInfo.FlashModePrinters;
    ASSERT_EQ(flash.DeviceCount, 2);
    EXPECT_EQ(QString::fromStdU16String(flash.SerialNumber[0]), "CN0002");
    EXPECT_EQ(QString::fromStdU16String(flash.SerialNumber[1]), "CN0001");
    EXPECT_EQ(bus->imageSha256Hex(a), sha256Hex(image));
    EXPECT_EQ(bus->imageSha256Hex(b), sha256Hex(image));
    EXPECT_EQ(bus->attachment(a), 2);
    EXPECT_EQ(bus->attachment(b), 2);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, text("StrRes_AllUpdated"));
}

// The step-3 job polls every 10 s and gives up once more than 180 whole seconds have passed,
// with one last look after the final poll.
TEST_F(WorkflowTest, StoringIsWaitedForAbout190Seconds)
{
    struct Case {
        std::uint32_t storeTimeMs;
        bool completed;
    };
    // With a poll every 10 s, a 175 s store is caught by a regular poll. A 185 s store is caught
    // only by the last look after the 180 s limit. A 195 s store is past that look, so the row
    // reports a timeout.
    for (const Case c : {Case{175'000, true}, Case{185'000, true}, Case{195'000, false}}) {
        SCOPED_TRACE(c.storeTimeMs);
        // Each case runs on freshly cleared globals, a new bus and a new window. gtest's own SetUp
        // before the loop and TearDown after it frame the whole sequence.
        TearDown();
        SetUp();
        plugPrinter("CN0001", [&](auto& p) { p.storeTimeMs = c.storeTimeMs; });
        startWindow();
        tick(0);
        pressStart();

        EXPECT_EQ(historyOfRow(0).back(),
                  text(c.completed ? "StrRes_StatusUpdateCompleted" : "StrRes_StatusUpdateTimeout"));
        // On a timeout the printer's state is left at storing rather than being marked as failed.
        EXPECT_EQ(gFDUPrinterInfo.UpdateState[0], c.completed ? kStateCompleted : kStateStoring);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].updated, c.completed ? 1 : 0);
        EXPECT_EQ(messages[0].text, text(c.completed ? "StrRes_AllUpdated" : "StrRes_SomeUpdated"));
    }
}

TEST_F(WorkflowTest, PrinterUnpluggedDuringEachStep)
{
    struct Case {
        const char* when;
        const char* unplugOnStatus;  // unplug when the row first shows this; null: before START
        std::vector<const char*> lastTexts;
        int updated;
    };
    // Each case lists the last three texts expected on the row. Unplugging while storing still
    // ends as completed and is counted as one updated printer.
    const std::vector<Case> cases = {
        {"before step 1", nullptr,
         {"StrRes_StatusInFlashMode", "StrRes_StatusPrinterNotConnected", "StrRes_StatusPrinterNotFound"}, 0},
        {"during the transfer", "StrRes_StatusSendingFhx",
         {"StrRes_StatusSendingFhx", "StrRes_StatusFlashingTimeout", "StrRes_StatusPrinterNotFound"}, 0},
        {"while storing", "StrRes_StatusStoringAndUpdating",
         {"StrRes_StatusSendingFhx", "StrRes_StatusStoringAndUpdating", "StrRes_StatusUpdateCompleted"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        TearDown();
        SetUp();
        const int printer = plugPrinter("CN0001", [&](auto& p) {
            // staysInFlashMode stops the printer from leaving flash mode by itself, so any
            // departure the run sees comes from the unplug.
            p.staysInFlashMode = true;
            // The transfer case has no hook of its own. Instead, the device drops away after
            // 100,000 of the image's 300,007 bytes.
            if (c.unplugOnStatus && std::string(c.unplugOnStatus) == "StrRes_StatusSendingFhx")
                p.dropAfterImageBytes = 100'000;
        });
        startWindow();
        tick(0);
        // A null status means the printer is removed after it was ticked but before START. The run
        // then finds nothing to put into flash mode.
        if (c.unplugOnStatus == nullptr) {
            bus->unplug(printer);
        } else if (std::string(c.unplugOnStatus) == "StrRes_StatusStoringAndUpdating") {
            onRowChange = [&](const RowChange& change) {
                if (change.text == text(c.unplugOnStatus))
                    bus->unplug(printer);
            };
        }
        pressStart();
        // The handler refers to this iteration's locals, so it is cleared as soon as the run is
        // over.
        onRowChange = nullptr;

        const std::vector<QString> history = historyOfRow(0);
        ASSERT_GE(history.size(), c.lastTexts.size());
        std::vector<QString> expected;
        for (const char* key : c.lastTexts)
            expected.push_back(text(key));
        // Only the tail of the history is compared, one element for each expected text.
        EXPECT_EQ(std::vector<QString>(history.end() - static_cast<long>(expected.size()), history.end()), expected);
        ASSERT_FALSE(messages.empty());
        // Type 3 is the kind runResult builds, so the last message must be the run's result.
        EXPECT_EQ(messages.back().type, 3);
        EXPECT_EQ(messages.back().updated, c.updated);
    }
}

// The first printer loses its link after 100,000 bytes. The second must still be fully updated,
// and the result counts one of two.
TEST_F(WorkflowTest, FailedTransferIsReportedAndTheRunGoesOn)
{
    const int dropped = plugPrinter("CN0001", [](auto& c) { c.dropAfterImageBytes = 100'000; });
    const int fine = plugPrinter("CN0002", [](auto& c) { c.storeTimeMs = 1000; });
    startWindow();
    tick(0);
    tick(1);
    pressStart();

    // The transfer's own message came first, from its worker, then the result.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].type, 1);
    EXPECT_FALSE(messages[0].text.isEmpty());
    EXPECT_EQ(messages[1], runResult("StrRes_SomeUpdated", 2, 1));

    // The dropped printer received only part of the image.
    EXPECT_LT(bus->imageLength(dropped), image.size());
    EXPECT_EQ(bus->imageSha256Hex(fine), sha256Hex(image));
    ASSERT_GT(historyOfRow(0).size(), 4u);
    // History index 4 is where a good run shows storing. Here it reports the flashing timeout.
    EXPECT_EQ(historyOfRow(0)[4], text("StrRes_StatusFlashingTimeout"));
    EXPECT_EQ(rowTexts(), QStringList({text("StrRes_StatusPrinterNotFound"), text("StrRes_StatusUpdateCompleted")}));
}

TEST_F(WorkflowTest, MissingImageSendsNothing)
{
    // With the resource table emptied and registered again, the image cannot be found.
    resources.resources.clear();
    platform::setResourcesForTesting(&resources);
    const int printer = plugPrinter("CN0001");
    startWindow();
    tick(0);
    pressStart();

    EXPECT_EQ(bus->imageLength(printer), 0u);
    // The not-found message comes first, then the result with no printer updated.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, text("StrRes_FiirmwareNotFound"));
    EXPECT_EQ(messages[1].text, text("StrRes_SomeUpdated"));
    EXPECT_EQ(messages[1].updated, 0);
    ASSERT_GT(historyOfRow(0).size(), 4u);
    EXPECT_EQ(historyOfRow(0)[4], text("StrRes_StatusFlashingTimeout"));
}

// START with an empty roster, or with a roster where nothing is ticked, only shows a message. The
// window stays on the start page with its controls enabled.
TEST_F(WorkflowTest, StartWithoutAPrinterToUpdateStaysReady)
{
    struct Case {
        const char* name;
        bool plugged;
        const char* message;
    };
    for (const Case c : {Case{"empty list", false, "StrRes_ConnectPrinter"},
                         Case{"nothing ticked", true, "StrRes_SelectPrinter"}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The id 0 is never used, because the idle-write check runs only when a printer was
        // plugged.
        const int printer = c.plugged ? plugPrinter("CN0001") : 0;
        startWindow();
        pressStart();

        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].type, 1);
        EXPECT_EQ(messages[0].text, text(c.message));
        EXPECT_EQ(form->MainTabControl->currentWidget(), form->StartTabPage);
        EXPECT_TRUE(form->AppCloseButton->isEnabled());
        EXPECT_TRUE(form->LangButton->isEnabled());
        EXPECT_TRUE(form->SupportedPrinterCheckedListBox->isEnabled());
        // Enumeration is left unblocked, which is why the roster below still picks up a new
        // printer.
        EXPECT_EQ(form->g_BlockUsbEnumeration, 0);
        if (c.plugged) {
            EXPECT_TRUE(bus->idleWrites(printer).empty());
        }

        // The roster still follows the bus->
        plugPrinter("CN0077");
        notifyDeviceChange();
        // One more entry than before appears, which is 1 when the list was empty and 2 otherwise.
        EXPECT_EQ(rosterEntries().size(), c.plugged ? 2 : 1);
    }
}

TEST_F(WorkflowTest, DeviceChangesAfterTheRunChangeNothing)
{
    const int printer = plugPrinter("CN0001");
    plugPrinter("CN0002");
    startWindow();
    tick(0);
    pressStart();
    const QStringList entries = rosterEntries();
    // A full copy of the process-wide record, compared byte for byte after the device changes.
    const PrinterInfo before = gFDUPrinterInfo;

    const int late = plugPrinter("CN0003");
    notifyDeviceChange();
    bus->unplug(printer);
    notifyDeviceChange();

    EXPECT_EQ(rosterEntries(), entries);
    EXPECT_EQ(std::memcmp(&before, &gFDUPrinterInfo, sizeof before), 0);
    // The printer plugged after the run is never opened.
    EXPECT_EQ(bus->openCount(late), 0);
    EXPECT_EQ(rowTexts(), QStringList({text("StrRes_StatusUpdateCompleted")}));
    // A second START (the button is hidden, but say it came) does not run again.
    const std::size_t shown = messages.size();
    // The handler is called directly, because a hidden button cannot be clicked.
    form->App_StartButton_Handler();
    EXPECT_EQ(messages.size(), shown);
}

// Two printers report the same serial. Each must receive exactly one image's worth of bytes, not
// two.
TEST_F(WorkflowTest, PrintersSharingASerialNumberEachGetTheImageOnce)
{
    const int a = plugPrinter("CN0001", [](auto& c) { c.storeTimeMs = 1000; });
    const int b = plugPrinter("CN0001", [](auto& c) { c.storeTimeMs = 1000; });
    startWindow();
    tick(0);
    tick(1);
    pressStart();

    EXPECT_EQ(bus->imageLength(a), image.size());
    EXPECT_EQ(bus->imageLength(b), image.size());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].updated, 2);
}

TEST_F(WorkflowTest, PrintersSharingASerialNumberAreEachWaitedForOnTheirOwn)
{
    // Only one of the two stores the image and leaves: the other one's row must not borrow
    // that departure as its own.
    const int leaves = plugPrinter("CN0001", [](auto& c) { c.storeTimeMs = 1000; });
    const int stays = plugPrinter("CN0001", [](auto& c) { c.staysInFlashMode = true; });
    startWindow();
    tick(0);
    tick(1);
    pressStart();

    EXPECT_EQ(bus->imageLength(leaves), image.size());
    EXPECT_EQ(bus->imageLength(stays), image.size());
    // The texts are sorted before comparing, since the test does not fix which row ends up with
    // which result.
    QStringList results = rowTexts();
    results.sort();
    QStringList expected{text("StrRes_StatusUpdateCompleted"), text("StrRes_StatusUpdateTimeout")};
    expected.sort();
    EXPECT_EQ(results, expected);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], runResult("StrRes_SomeUpdated", 2, 1));
}

// A flash-mode device gets the image only when it is surely the ticked printer: its serial
// number, never an empty one, and where serial numbers are shared (cloned, or cut at 127
// characters), the physical port the ticked printer left from. Strangers wait in flash mode.
TEST_F(WorkflowTest, TheImageGoesOnlyToTheTickedPrinter)
{
    using Config = platform::sim::PrinterConfig;
    // The two serials are 128 characters long and differ only in the last one, so they become
    // identical when cut at 127.
    const std::string longA = std::string(127, 'L') + "A";
    const std::string longB = std::string(127, 'L') + "B";
    // Builds a config change that makes an idle simulated printer announce itself as a flash-mode
    // device with the given serial.
    auto inFlashMode = [](const std::string& serial) {
        return [serial](Config& c) { c.rawDeviceId = "MFG:HP;MDL:reflash;SN:" + serial + ";S:0;"; };
    };
    // The printer has no serial either in idle mode or in flash mode.
    auto withoutSerial = [](Config& c) {
        c.rawDeviceId = "MFG:ORVANTIS;MDL:KVA3303;S:0;";
        c.rawFlashDeviceId = "MFG:HP;MDL:reflash;S:0;";
    };
    struct Printer {
        std::string serial;
        std::function<void(Config&)> change;
        bool ticked;  // false: a stranger already in flash mode, never listed
        bool getsImage;
    };
    struct Case {
        const char* name;
        std::vector<Printer> printers;
        // When set, ReorderingBus reports an empty physical port for every path.
        bool portsUnknown;
        int updated;
    };
    // In the clone cases the port picks the right device. When the ticked printer never returns,
    // nobody gets the image. With ports unknown, a duplicate serial blocks the update, and a
    // single serial is enough on its own.
    const std::vector<Case> cases = {
        {"a clone waits in flash mode on another port",
         {{"CN0001", inFlashMode("CN0001"), false, false}, {"CN0001", {}, true, true}}, false, 1},
        {"the ticked printer never comes back, its clone waits on another port",
         {{"CN0001", inFlashMode("CN0001"), false, false},
          {"CN0001", [](Config& c) { c.neverComesBack = true; }, true, false}},
         false, 0},
        {"serial numbers cut at 127 characters",
         {{longB, inFlashMode(longB), false, false}, {longA, {}, true, true}}, false, 1},
        {"two ticked printers whose serial numbers are cut alike",
         {{longA, {}, true, true}, {longB, {}, true, true}}, false, 2},
        {"no serial number, and a stranger without one",
         {{"", [](Config& c) { c.rawDeviceId = "MFG:HP;MDL:reflash;S:0;"; }, false, false}, {"", withoutSerial, true, false}},
         false, 0},
        {"ports unknown: a clone makes it undecidable",
         {{"CN0001", inFlashMode("CN0001"), false, false}, {"CN0001", {}, true, false}}, true, 0},
        {"ports unknown: the serial number alone decides when it is the only one",
         {{"CN0001", {}, true, true}}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        reorderingBus->portsUnknown = c.portsUnknown;
        std::vector<int> ids;
        for (const Printer& p : c.printers)
            ids.push_back(plugPrinter(p.serial, [&](Config& config) {
                config.storeTimeMs = 1000;
                if (p.change)
                    p.change(config);
            }));
        startWindow();
        int ticked = 0;
        for (const Printer& p : c.printers)
            ticked += p.ticked ? 1 : 0;
        // Strangers never appear in the roster, so its size equals the number of ticked printers.
        ASSERT_EQ(rosterEntries().size(), ticked);
        for (int entry = 0; entry < ticked; ++entry)
            tick(entry);
        pressStart();

        for (std::size_t i = 0; i < c.printers.size(); ++i) {
            EXPECT_EQ(bus->imageLength(ids[i]), c.printers[i].getsImage ? image.size() : 0u) << "printer " << i;
            // A stranger is a simulated idle printer that names itself as one in flash mode: what
            // it would be sent shows among its idle-mode writes.
            if (!c.printers[i].ticked) {
                EXPECT_TRUE(bus->idleWrites(ids[i]).empty()) << "printer " << i;
            }
        }
        ASSERT_FALSE(messages.empty());
        // The expected result text is "all updated" only when every ticked printer was updated.
        EXPECT_EQ(messages.back(), runResult(c.updated == ticked ? "StrRes_AllUpdated" : "StrRes_SomeUpdated", ticked,
                                             c.updated));
    }
}
