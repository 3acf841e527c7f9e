// Discovery: naming printers from their device IDs, the six slots, the current device path.

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "LinkFixture.h"
#include "platform/Text.h"
#include "platform/usblp/UsblpBus.h"

namespace {

using platform::sim::PrinterConfig;

// Reads a record field as text up to its first zero, so the unused rest of the fixed array is
// ignored.
std::u16string text(const char16_t* field)
{
    return field;
}

// Builds an ID exactly size bytes long with no semicolon or zero at the end: the key prefix, then
// 'x' padding that all becomes the serial. At 512 bytes that serial runs far past 127 characters.
std::string withoutTerminator(std::size_t size)
{
    std::string id = "MFG:ORVANTIS;MDL:KVA3303;SN:";
    id.resize(size, 'x');
    return id;
}

// One raw ID given to a simulated printer, and the name and serial the record must hold for it.
struct NamingCase {
    const char* what;
    std::string rawId;
    std::u16string name;
    std::u16string serial;
};

// kStatus is appended to several IDs. The cases after it show the rules. MFG, MDL and SN are found
// only in upper case. Without MFG, both name and serial are "unknown", while a missing MDL or SN
// leaves just that part empty. The name is MFG, a space and MDL. SN is the first "SN:" anywhere,
// even inside "DSN:". The text ends at the first zero byte, bytes above 127 widen as Latin-1, and
// each value and the whole name stop at 127 characters.
const std::string kStatus = ";S:0000000000000000000000000;";

// IDs in the shapes printers send them, and the ones that go wrong.
const NamingCase kNamingCases[] = {
    {"idle printer", "MFG:ORVANTIS;MDL:KVA3303;SN:CN123" + kStatus, u"ORVANTIS KVA3303", u"CN123"},
    {"flash mode", "MFG:HP;MDL:reflash;SN:CN123" + kStatus, u"HP reflash", u"CN123"},
    {"keys in another order", "CMD:PCL;SN:Q9;MDL:KVA3303;MFG:ORVANTIS;", u"ORVANTIS KVA3303", u"Q9"},
    {"last value without a semicolon", "MFG:A;MDL:B;SN:XYZ", u"A B", u"XYZ"},
    {"no serial number", "MFG:ORVANTIS;MDL:KVA3303;", u"ORVANTIS KVA3303", u""},
    {"no model", "MFG:ORVANTIS;SN:7;", u"ORVANTIS ", u"7"},
    {"key followed by semicolon", "MFG:;MDL:KVA3303;SN:;", u" KVA3303", u""},
    {"key ends the ID", "MFG:ORVANTIS;MDL:", u"ORVANTIS ", u""},
    {"lower-case model key", "MFG:ORVANTIS;mdl:KVA3303;SN:1;", u"ORVANTIS ", u"1"},
    {"serial key inside another key", "MFG:A;MDL:B;DSN:first;SN:second;", u"A B", u"first"},
    {"lower-case manufacturer key", "mfg:ORVANTIS;mdl:KVA3303;SN:1;", u"unknown", u"unknown"},
    {"no manufacturer key", "MDL:KVA3303;SN:1;", u"unknown", u"unknown"},
    {"empty ID", "", u"unknown", u"unknown"},
    {"zero byte first", std::string("\0MFG:A;MDL:B;", 13), u"unknown", u"unknown"},
    {"zero byte ends the text", std::string("MFG:A;MDL:B;\0SN:hidden;", 23), u"A B", u""},
    {"bytes above 127 widen as Latin-1", "MFG:\xC9lan;MDL:K\xFC\x80;SN:\xFF" "1;", u"\u00C9lan K\u00FC\u0080", u"\u00FF" "1"},
    {"values cut to 127 characters", "MFG:" + std::string(200, 'M') + ";MDL:B;SN:" + std::string(300, '9') + ";",
     std::u16string(127, u'M'), std::u16string(127, u'9')},
    {"composed name cut to 127 characters", "MFG:" + std::string(100, 'A') + ";MDL:" + std::string(100, 'B') + ";",
     std::u16string(100, u'A') + u" " + std::u16string(26, u'B'), u""},
    {"512 bytes, no terminator", withoutTerminator(512), u"ORVANTIS KVA3303", std::u16string(127, u'x')},
};

class Discovery : public LinkTest {};

// Each case gets a fresh bus with only its printer on it, so that printer is always slot 0 and its
// path is that bus's first.
TEST_F(Discovery, NamesEachPrinterFromItsDeviceId)
{
    for (const NamingCase& c : kNamingCases) {
        SCOPED_TRACE(c.what);
        platform::sim::SimulatedBus oneBus;
        platform::setDeviceBus(&oneBus);
        PrinterConfig config;
        config.rawDeviceId = c.rawId;
        oneBus.plug(config);

        ASSERT_EQ(Lib_EnumeratePrinterClassPnPDevices(&gUSBPrinterClassDeviceInfo), 1);
        EXPECT_EQ(text(gUSBPrinterClassDeviceInfo.DeviceName[0]), c.name);
        EXPECT_EQ(text(gUSBPrinterClassDeviceInfo.SerialNumber[0]), c.serial);
        EXPECT_EQ(text(gUSBPrinterClassDeviceInfo.DevicePath[0]), oneBus.currentPath(1));
        // The global bus is pointed back at the fixture's bus before oneBus is destroyed at the
        // end of the iteration.
        platform::setDeviceBus(&bus);
    }
    EXPECT_TRUE(errorBoxes.empty());
}

TEST_F(Discovery, DeviceIdIsTheTextUpToTheFirstZeroWithinWhatWasReturned)
{
    ScriptedBus scripted;
    platform::setDeviceBus(&scripted);
    useCurrentPath(ScriptedBus::kPath);

    // 512 bytes and no terminator: 511 characters are taken, the last byte is dropped.
    scripted.deviceId = answerId(withoutTerminator(512), 512);
    ASSERT_EQ(Lib_ReadDeviceID(), 1);
    EXPECT_EQ(text(gPrinterDeviceID), platform::fromUtf8(withoutTerminator(511)));

    // A device that leaves junk after the length it reports: the junk is not part of the ID.
    scripted.deviceId = answerId("MFG:A;MDL:B;SN:C;JUNKJUNK", 17);
    ASSERT_EQ(Lib_ReadDeviceID(), 1);
    EXPECT_EQ(text(gPrinterDeviceID), u"MFG:A;MDL:B;SN:C;");

    // A length beyond the buffer is held to the buffer.
    scripted.deviceId = answerId(withoutTerminator(512), 100000);
    ASSERT_EQ(Lib_ReadDeviceID(), 1);
    EXPECT_EQ(text(gPrinterDeviceID).size(), 511u);

    // "MFG:" only in what was not returned: no ID, and the previous one stays.
    scripted.deviceId = answerId("MDL:B;MFG:A;", 6);
    EXPECT_EQ(Lib_ReadDeviceID(), 0);
    EXPECT_EQ(text(gPrinterDeviceID).size(), 511u);

    scripted.deviceId = [](std::uint8_t*, std::size_t) {
        return platform::failure(platform::DeviceStatus::Gone, 19, "gone");
    };
    // A read that fails with Gone gives 0 and also keeps the previous ID.
    EXPECT_EQ(Lib_ReadDeviceID(), 0);
    EXPECT_EQ(text(gPrinterDeviceID).size(), 511u);
}

TEST_F(Discovery, SevenPrintersFillSixSlotsInBusOrder)
{
    // Seven printers on one bus, each with its own serial, SN1 to SN7.
    for (int i = 1; i <= 7; ++i) {
        PrinterConfig config;
        config.serial = "SN" + std::to_string(i);
        bus.plug(config);
    }
    EXPECT_EQ(Lib_EnumeratePrinterClassPnPDevices(&gUSBPrinterClassDeviceInfo), 6);
    EXPECT_EQ(gUSBPrinterClassDeviceInfo.DeviceCount, 6);
    EXPECT_EQ(gUSBPrinterDeviceCount, 6);
    for (int slot = 0; slot < 6; ++slot) {
        EXPECT_EQ(text(gUSBPrinterClassDeviceInfo.DevicePath[slot]), bus.currentPath(slot + 1));
        // u'1' + slot gives one digit, enough for slots 0 to 5.
        EXPECT_EQ(text(gUSBPrinterClassDeviceInfo.SerialNumber[slot]), u"SN" + std::u16string(1, u'1' + slot));
    }
    // The seventh is never opened.
    EXPECT_EQ(bus.openCount(7), 0);
    // The pass leaves the last slot's printer as the current device.
    EXPECT_EQ(currentPath(), bus.currentPath(6));
}

TEST_F(Discovery, SecondEnumerationClearsTheFirst)
{
    const int first = bus.plug({});
    bus.plug({});
    bus.plug({});
    ASSERT_EQ(Lib_EnumeratePrinterClassPnPDevices(&gUSBPrinterClassDeviceInfo), 3);
    EXPECT_EQ(currentPath(), bus.currentPath(3));
    // Every Selected flag is set, to show that the second pass clears them too.
    std::fill(std::begin(gUSBPrinterClassDeviceInfo.Selected), std::end(gUSBPrinterClassDeviceInfo.Selected), 1);

    bus.unplug(2);
    bus.unplug(3);
    // Two printers leave, so the second pass finds only the first.
    ASSERT_EQ(Lib_EnumeratePrinterClassPnPDevices(&gUSBPrinterClassDeviceInfo), 1);

    USBPrinterClassDeviceInfo expected{};
    expected.DeviceCount = 1;
    std::u16string path = bus.currentPath(first);
    std::copy(path.begin(), path.end(), expected.DevicePath[0]);
    std::u16string name = u"ORVANTIS KVA3303";
    std::copy(name.begin(), name.end(), expected.DeviceName[0]);
    std::u16string serial = u"SIM0000001";
    std::copy(serial.begin(), serial.end(), expected.SerialNumber[0]);
    // The whole record is compared byte for byte with one that holds only the first printer, so no
    // stale slot, name, serial or flag may remain.
    EXPECT_EQ(std::memcmp(&gUSBPrinterClassDeviceInfo, &expected, sizeof expected), 0);
}

TEST_F(Discovery, NoPrinterClearsTheRecordAndKeepsTheCurrentPath)
{
    useCurrentPath(u"sim:kept#1");
    // Filling the record with a non-zero pattern shows that an empty enumeration zeroes every byte
    // of it.
    std::memset(&gUSBPrinterClassDeviceInfo, 0x5A, sizeof gUSBPrinterClassDeviceInfo);

    EXPECT_EQ(Lib_EnumeratePrinterClassPnPDevices(&gUSBPrinterClassDeviceInfo), 0);

    const USBPrinterClassDeviceInfo zero{};
    EXPECT_EQ(std::memcmp(&gUSBPrinterClassDeviceInfo, &zero, sizeof zero), 0);
    EXPECT_EQ(currentPath(), u"sim:kept#1");
}

TEST_F(Discovery, NullRecordReturnsTheLastCountAndTouchesNothing)
{
    bus.plug({});
    bus.plug({});
    ASSERT_EQ(Lib_EnumeratePrinterClassPnPDevices(&gUSBPrinterClassDeviceInfo), 2);
    bus.plug({});
    useCurrentPath(u"sim:elsewhere#1");

    // A null record returns the count of the last pass, 2, though a third printer is now plugged
    // in, and it leaves both the count and the current path alone.
    EXPECT_EQ(Lib_EnumeratePrinterClassPnPDevices(nullptr), 2);
    EXPECT_EQ(gUSBPrinterDeviceCount, 2);
    EXPECT_EQ(currentPath(), u"sim:elsewhere#1");
}

// The busy printer cannot be opened for its ID, yet it still takes slot 0, with unknown name and
// serial, and the next printer gets slot 1.
TEST_F(Discovery, PrinterThatCannotBeOpenedStillTakesASlot)
{
    PrinterConfig held;
    held.busyOnOpen = true;
    bus.plug(held);
    bus.plug({});

    ASSERT_EQ(Lib_EnumeratePrinterClassPnPDevices(&gUSBPrinterClassDeviceInfo), 2);
    EXPECT_EQ(text(gUSBPrinterClassDeviceInfo.DeviceName[0]), u"unknown");
    EXPECT_EQ(text(gUSBPrinterClassDeviceInfo.SerialNumber[0]), u"unknown");
    EXPECT_EQ(text(gUSBPrinterClassDeviceInfo.DevicePath[0]), bus.currentPath(1));
    EXPECT_EQ(text(gUSBPrinterClassDeviceInfo.DeviceName[1]), u"ORVANTIS KVA3303");
}

// Paths must fit a 256-character field with its terminator: 255 characters fit, 256 do not. The
// printer whose path does not fit is never opened and takes no slot, so the next two move up.
TEST_F(Discovery, PathThatDoesNotFitASlotIsLeftOut)
{
    PrinterConfig longest;
    longest.path = u"sim:" + std::u16string(251, u'p');  // 255 characters: fits
    longest.serial = "FITS";
    PrinterConfig tooLong;
    tooLong.path = u"sim:" + std::u16string(252, u'p');  // 256 characters
    tooLong.serial = "TOO-LONG";
    bus.plug(tooLong);
    bus.plug(longest);
    bus.plug({});

    ASSERT_EQ(Lib_EnumeratePrinterClassPnPDevices(&gUSBPrinterClassDeviceInfo), 2);
    EXPECT_EQ(text(gUSBPrinterClassDeviceInfo.DevicePath[0]), *longest.path);
    EXPECT_EQ(text(gUSBPrinterClassDeviceInfo.SerialNumber[0]), u"FITS");
    EXPECT_EQ(text(gUSBPrinterClassDeviceInfo.SerialNumber[1]), u"SIM0000001");
    EXPECT_EQ(bus.openCount(1), 0);
}

// The record claims two slots but only the first has a path; the second must come out unknown
// rather than carry the name read for slot 0.
TEST_F(Discovery, SlotWithAnEmptyPathIsNotNamedAfterThePreviousPrinter)
{
    bus.plug({});
    USBPrinterClassDeviceInfo record{};
    record.DeviceCount = 2;
    const std::u16string path = bus.currentPath(1);
    std::copy(path.begin(), path.end(), record.DevicePath[0]);

    Lib_IdentifyPrinterDevices(&record);

    EXPECT_EQ(text(record.DeviceName[0]), u"ORVANTIS KVA3303");
    EXPECT_EQ(text(record.DeviceName[1]), u"unknown");
    EXPECT_EQ(text(record.SerialNumber[1]), u"unknown");
}

TEST_F(Discovery, SettingTheCurrentPath)
{
    const int id = bus.plug({});
    const std::u16string printer = bus.currentPath(id);
    const std::u16string longest = u"sim:" + std::u16string(251, u'q');

    struct Step {
        const char* what;
        std::int32_t mode;
        const char16_t* path;
        std::u16string expected;
    };
    // Only mode 1 with a non-empty path sets the path, mode 0 clears it whatever path is given,
    // and other modes change nothing.
    const Step steps[] = {
        {"mode 1 sets", 1, printer.c_str(), printer},
        {"mode 1 with an empty path keeps", 1, u"", printer},
        {"mode 1 with no path keeps", 1, nullptr, printer},
        {"mode 2 does nothing", 2, u"sim:other#1", printer},
        {"mode -1 does nothing", -1, u"sim:other#1", printer},
        {"255 characters fit", 1, longest.c_str(), longest},
        {"mode 1 sets again", 1, printer.c_str(), printer},
        {"mode 0 clears", 0, printer.c_str(), u""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        Lib_SetUSBDeviceFilePath(s.mode, s.path);
        EXPECT_EQ(currentPath(), s.expected);
        // The field's last element stays zero after every step, even with a 255-character path.
        EXPECT_EQ(gUSBDeviceFilePath[kTextLength - 1], u'\0');
    }
    // The last step cleared the path, so nothing is connected until a printer's path is set again.
    EXPECT_EQ(Lib_IsConnectionValid(), 0);
    useCurrentPath(printer);
    EXPECT_EQ(Lib_IsConnectionValid(), 1);
}

TEST_F(Discovery, PathTooLongForTheFieldIsRefusedAndAimsNowhere)
{
    const int id = plugAndUse({});

    const std::u16string tooLong = bus.currentPath(id) + std::u16string(256, u'#');
    // A path too long for the field is not cut; the current path is cleared instead of keeping the
    // old printer's.
    Lib_SetUSBDeviceFilePath(1, tooLong.c_str());
    EXPECT_EQ(currentPath(), u"");

    // The same from a 256-character field that has no terminator.
    usePrinter(id);
    char16_t unterminated[kTextLength];
    std::fill(std::begin(unterminated), std::end(unterminated), u'z');
    Lib_SetUSBDeviceFilePath(1, unterminated);
    EXPECT_EQ(currentPath(), u"");

    // The previous printer is not sent anything.
    EXPECT_EQ(Lib_SendFlashCommand(), 0);
    EXPECT_TRUE(bus.idleWrites(id).empty());
}

// An open refused as busy still counts as connected; only unplugging makes the test fail.
TEST_F(Discovery, HeldPrinterIsStillConnected)
{
    PrinterConfig held;
    held.busyOnOpen = true;
    const int id = plugAndUse(held);
    EXPECT_EQ(Lib_IsConnectionValid(), 1);

    bus.unplug(id);
    EXPECT_EQ(Lib_IsConnectionValid(), 0);
}

TEST_F(Discovery, OldPathOfASwitchedPrinterNeverOpensAgain)
{
    PrinterConfig config;
    config.serial = "CN-SWITCH";
    config.comeBackDelayMs = 2000;
    const int id = bus.plug(config);
    ASSERT_EQ(Lib_EnumeratePrinterClassPnPDevices(&gUSBPrinterClassDeviceInfo), 1);
    const std::u16string idlePath = gUSBPrinterClassDeviceInfo.DevicePath[0];
    ASSERT_EQ(currentPath(), idlePath);

    // After the flash command the printer is off the bus, so the connection test fails at once.
    ASSERT_EQ(Lib_SendFlashCommand(), 1);
    EXPECT_EQ(Lib_IsConnectionValid(), 0);
    // 3000 ms on the virtual clock is past the 2000 ms the printer takes to come back.
    clock.advance(3000);
    ASSERT_TRUE(bus.isOnBus(id));
    // The printer is back on the bus under a new path, and the old current path still fails.
    EXPECT_EQ(Lib_IsConnectionValid(), 0);

    // A new enumeration names the printer from its flash-mode ID, keeps its serial and makes the
    // new path current.
    ASSERT_EQ(Lib_EnumeratePrinterClassPnPDevices(&gUSBPrinterClassDeviceInfo), 1);
    EXPECT_EQ(text(gUSBPrinterClassDeviceInfo.DeviceName[0]), u"HP reflash");
    EXPECT_EQ(text(gUSBPrinterClassDeviceInfo.SerialNumber[0]), u"CN-SWITCH");
    EXPECT_NE(text(gUSBPrinterClassDeviceInfo.DevicePath[0]), idlePath);
    EXPECT_EQ(Lib_IsConnectionValid(), 1);

    useCurrentPath(idlePath);
    EXPECT_EQ(Lib_IsConnectionValid(), 0);
}

TEST_F(Discovery, FailureInTheDeviceLayerIsShownAndReported)
{
    ScriptedBus scripted;
    platform::setDeviceBus(&scripted);

    // A failure while listing printers shows one box with the app's caption, and nothing is
    // enumerated.
    scripted.throwOnList = true;
    EXPECT_EQ(Lib_EnumeratePrinterClassPnPDevices(&gUSBPrinterClassDeviceInfo), 0);
    ASSERT_EQ(errorBoxes.size(), 1u);
    EXPECT_EQ(errorBoxes[0].text, u"The printer list could not be read.");
    EXPECT_EQ(errorBoxes[0].caption, u"FDU App");

    // Raised in the naming pass, it ends the pass; the enumeration still returns its count.
    scripted.throwOnList = false;
    scripted.throwOnOpen = true;
    // A failure while opening printers for their IDs ends the naming pass, but the printer already
    // listed still counts.
    EXPECT_EQ(Lib_EnumeratePrinterClassPnPDevices(&gUSBPrinterClassDeviceInfo), 1);
    EXPECT_EQ(gUSBPrinterDeviceCount, 1);
    ASSERT_EQ(errorBoxes.size(), 2u);
    EXPECT_EQ(errorBoxes[1].text, u"The device layer broke.");
    EXPECT_EQ(errorBoxes[1].caption, u"FDU App");

    // The connection test reports nothing, and a device layer that fails says nothing about
    // the printer having left.
    useCurrentPath(ScriptedBus::kPath);
    // Open still throws here, yet the connection test reports connected and shows no box.
    EXPECT_EQ(Lib_IsConnectionValid(), 1);
    EXPECT_EQ(errorBoxes.size(), 2u);
}

// Only an open that says the attachment has left the bus makes it gone: the update run takes 0
// for "switched" and "updated".
TEST_F(Discovery, OnlyAGoneDeviceFailsTheConnectionTest)
{
    // Only the four errors that mean the printer left the bus give 0; busy, refused, exhausted,
    // interrupted and invalid all leave it connected.
    const std::pair<int, std::int32_t> cases[] = {
        {ENOENT, 0}, {ENODEV, 0}, {ENXIO, 0}, {EIO, 0},
        {EBUSY, 1},   // another program holds it
        {EACCES, 1},  // the seat's access revoked on a user switch
        {EPERM, 1},  {EMFILE, 1}, {ENFILE, 1}, {ENOMEM, 1}, {EINTR, 1}, {EINVAL, 1},
    };
    ScriptedBus scripted;
    platform::setDeviceBus(&scripted);
    useCurrentPath(ScriptedBus::kPath);
    for (const auto& [error, connected] : cases) {
        // Each case makes the scripted open fail with the result that fromErrno maps that errno
        // to.
        scripted.openFailure = platform::usblp::fromErrno(error);
        EXPECT_EQ(Lib_IsConnectionValid(), connected) << std::strerror(error);
    }
    scripted.openFailure.reset();
    EXPECT_EQ(Lib_IsConnectionValid(), 1);
    // With the current path cleared, the test reports not connected.
    Lib_SetUSBDeviceFilePath(0, nullptr);
    EXPECT_EQ(Lib_IsConnectionValid(), 0);
    EXPECT_TRUE(errorBoxes.empty());
}

}  // namespace
