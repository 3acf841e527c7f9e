// Identity: selecting printers by name, and the status read from the device ID.

#include <algorithm>
#include <string>

#include "LinkFixture.h"

namespace {

using platform::sim::PrinterConfig;

// The exact name the selection tests search for; slot 3 of the fixture differs from it only in
// letter case and slot 4 only by a trailing space.
constexpr char16_t kProduct[] = u"ORVANTIS KVA3303";

// Fills the whole field with zeros before copying, so no characters from an earlier, longer value
// remain; the copy adds no terminator of its own and relies on that fill.
void put(char16_t* field, std::u16string_view value)
{
    std::fill(field, field + kTextLength, u'\0');
    std::copy(value.begin(), value.end(), field);
}

// A slot is the same index in three parallel arrays, so one call keeps name, path and serial in
// step.
void fillSlot(USBPrinterClassDeviceInfo& info, int slot, std::u16string_view name, std::u16string_view path,
              std::u16string_view serial)
{
    put(info.DeviceName[slot], name);
    put(info.DevicePath[slot], path);
    put(info.SerialNumber[slot], serial);
}

class Selection : public LinkTest {
protected:
    // Six filled slots: exact matches at 0 and 2, and four near misses (another name, lower case,
    // a trailing space, "unknown") that must all be rejected.
    Selection()
    {
        source.DeviceCount = 6;
        fillSlot(source, 0, kProduct, u"p0", u"S0");
        fillSlot(source, 1, u"HP reflash", u"p1", u"S1");
        fillSlot(source, 2, kProduct, u"p2", u"S2");
        fillSlot(source, 3, u"orvantis kva3303", u"p3", u"S3");
        fillSlot(source, 4, u"ORVANTIS KVA3303 ", u"p4", u"S4");
        fillSlot(source, 5, u"unknown", u"p5", u"unknown");
    }
    USBPrinterClassDeviceInfo source{};
    USBPrinterClassDeviceInfo destination{};
};

// Matches are packed into the destination from slot 0 on, in source order, so source slots 0 and 2
// land in destination slots 0 and 1; the return value and DeviceCount agree.
TEST_F(Selection, CopiesOnlyExactNameMatchesInSourceOrder)
{
    EXPECT_EQ(Lib_GetSupportedPrinterDeviceInfo(kProduct, &destination, &source), 2);
    EXPECT_EQ(destination.DeviceCount, 2);
    EXPECT_EQ(std::u16string(destination.DevicePath[0]), u"p0");
    EXPECT_EQ(std::u16string(destination.SerialNumber[0]), u"S0");
    EXPECT_EQ(std::u16string(destination.DevicePath[1]), u"p2");
    EXPECT_EQ(std::u16string(destination.SerialNumber[1]), u"S2");
    EXPECT_EQ(std::u16string(destination.DeviceName[1]), kProduct);

    // The second call reuses the destination, and its single match overwrites slot 0.
    EXPECT_EQ(Lib_GetSupportedPrinterDeviceInfo(u"HP reflash", &destination, &source), 1);
    EXPECT_EQ(std::u16string(destination.DevicePath[0]), u"p1");
}

TEST_F(Selection, LeavesSlotsBeyondTheCountAndTheFlagsAlone)
{
    // Four old entries, all flagged Selected, so the test can see which slots and fields the call
    // writes.
    destination.DeviceCount = 4;
    for (int slot = 0; slot < 4; ++slot) {
        // u'0' + slot gives the paths "old0" to "old3".
        fillSlot(destination, slot, kProduct, u"old" + std::u16string(1, u'0' + slot), u"OLD");
        destination.Selected[slot] = 1;
    }
    EXPECT_EQ(Lib_GetSupportedPrinterDeviceInfo(kProduct, &destination, &source), 2);
    EXPECT_EQ(std::u16string(destination.DevicePath[2]), u"old2");
    EXPECT_EQ(std::u16string(destination.DevicePath[3]), u"old3");
    // The Selected flags of the two overwritten slots stay 1 as well, so the call writes no flags.
    EXPECT_TRUE(std::all_of(destination.Selected, destination.Selected + 4, [](int f) { return f == 1; }));
}

TEST_F(Selection, EmptyOrBrokenSourceGivesNothingAndReadsNoFurtherThanSixSlots)
{
    destination.DeviceCount = 3;
    // A count of zero, and below it a negative count, both give 0 matches and reset the
    // destination's count to 0.
    source.DeviceCount = 0;
    EXPECT_EQ(Lib_GetSupportedPrinterDeviceInfo(kProduct, &destination, &source), 0);
    EXPECT_EQ(destination.DeviceCount, 0);

    source.DeviceCount = -4;
    destination.DeviceCount = 3;
    EXPECT_EQ(Lib_GetSupportedPrinterDeviceInfo(kProduct, &destination, &source), 0);
    EXPECT_EQ(destination.DeviceCount, 0);

    // source{} zeroes every slot past the six filled ones; with a count of 1000 the result is
    // still the same two matches.
    source.DeviceCount = 1000;
    EXPECT_EQ(Lib_GetSupportedPrinterDeviceInfo(kProduct, &destination, &source), 2);
}

struct StatusCase {
    const char* what;
    std::string value;  // the ";S:" value
    std::int32_t code;
    std::u16string name;
};

// Sixteen padding characters: the status code is read from the characters that follow them.
const std::string k16 = "0000000000000000";

// The rows read those characters as hexadecimal: "15" is 21, "1E" is 30, "36" is 54 (the last code
// with a name) and "37" is 55 (no name); a single character, a leading blank or a plus sign is
// accepted, "-1" gives -1, and no digits, "0x" alone or a no-break space give 0.
const StatusCase kStatusCases[] = {
    {"idle", k16 + "00" + "0000", 0, u"IDLE"},
    {"initializing", k16 + "01", 1, u"INITIALIZING"},
    {"printing job", k16 + "02" + "00", 2, u"PRINTING JOB"},
    {"manufacturing mode", k16 + "03" + "0000", 3, u"MANUFACTURING MODE"},
    {"door open", k16 + "08", 8, u"COVER/DOOR OPEN [PEN CHANGE]"},
    {"code 21", k16 + "15", 21, u"DUPLEX MISSING"},
    {"code 30 shares the name", k16 + "1E", 30, u"DUPLEX MISSING"},
    {"out of ink", k16 + "1A", 26, u"OUT OF INK"},
    {"lower-case digits", k16 + "1a", 26, u"OUT OF INK"},
    {"code 23 has no name", k16 + "17", 23, u""},
    {"code 42 has no name", k16 + "2A", 42, u""},
    {"last named code", k16 + "36", 54, u"AIO LANGUAGE MENU"},
    {"first code past the table", k16 + "37", 55, u""},
    {"largest code", k16 + "FF", 255, u""},
    {"17 characters: the last alone", k16 + "5", 5, u"CANCELING JOB"},
    {"16 characters read as idle", k16, 0, u"IDLE"},
    {"empty value reads as idle", "", 0, u"IDLE"},
    {"no digits read as idle", k16 + "G1", 0, u"IDLE"},
    {"digits up to the first other character", k16 + "7G", 7, u"DRY TIME WAIT"},
    {"leading blank", k16 + " 7", 7, u"DRY TIME WAIT"},
    {"plus sign", k16 + "+9", 9, u"OUT OF MEDIA (check status)"},
    {"minus one", k16 + "-1", -1, u""},
    {"hex prefix alone", k16 + "0x", 0, u"IDLE"},
    {"no-break space is not white space", k16 + "\xA0" "7", 0, u"IDLE"},
};

class Status : public LinkTest {};

TEST_F(Status, CodeAndNameFromCharacters16And17OfTheStatusValue)
{
    // The previous row's printer id is carried over so plugAndUse unplugs it before plugging the
    // next.
    int id = 0;
    for (const StatusCase& c : kStatusCases) {
        SCOPED_TRACE(c.what);
        PrinterConfig config;
        config.statusValue = c.value;
        id = plugAndUse(config, id);
        // The name buffer is filled with '?' and terminated at 255, so an expected empty name
        // proves the call writes its own terminator.
        std::fill(std::begin(gPrinterStatusName), std::end(gPrinterStatusName), u'?');
        gPrinterStatusName[255] = u'\0';

        EXPECT_EQ(Lib_GetPrinterStatus(), c.code);
        EXPECT_EQ(std::u16string(gPrinterStatusName), c.name);
    }
}

struct NoStatusCase {
    const char* what;
    std::string rawId;
};

// Device IDs with no readable status: S must follow a semicolon, be upper case and have a value,
// and MFG must be present.
const NoStatusCase kNoStatusCases[] = {
    {"S first, no semicolon in front", "S:" + k16 + "03;MFG:A;MDL:B;"},
    {"key that merely ends in S", "MFG:A;MDL:B;DS:" + k16 + "03;"},
    {"lower-case key", "MFG:A;MDL:B;s:" + k16 + "03;"},
    {"key ends the ID", "MFG:A;MDL:B;S:"},
    {"no MFG", "MDL:B;S:" + k16 + "03;"},
    {"empty ID", ""},
};

TEST_F(Status, NoReadableStatusGivesMinusOneAndKeepsTheName)
{
    // A default printer first reports 0, which sets the name to IDLE; each unreadable ID
    // afterwards gives -1 without touching that name.
    plugAndUse({});
    ASSERT_EQ(Lib_GetPrinterStatus(), 0);

    for (const NoStatusCase& c : kNoStatusCases) {
        SCOPED_TRACE(c.what);
        const int id = plugWithId(c.rawId);
        usePrinter(id);
        EXPECT_EQ(Lib_GetPrinterStatus(), -1);
        EXPECT_EQ(std::u16string(gPrinterStatusName), u"IDLE");
        bus.unplug(id);
    }

    // A path with no device behind it also gives -1, and no error box is shown.
    useCurrentPath(u"sim:nowhere#1");
    EXPECT_EQ(Lib_GetPrinterStatus(), -1);
    EXPECT_EQ(std::u16string(gPrinterStatusName), u"IDLE");
    EXPECT_TRUE(errorBoxes.empty());
}

TEST_F(Status, QueryReplacesTheLastDeviceId)
{
    const int id = plugWithId("MFG:A;MDL:B;S:" + k16 + "02;");
    usePrinter(id);
    EXPECT_EQ(Lib_GetPrinterStatus(), 2);
    // gPrinterDeviceID holds the ID text of the latest query, and one query opens the device
    // exactly once.
    EXPECT_EQ(std::u16string(gPrinterDeviceID), u"MFG:A;MDL:B;S:000000000000000002;");
    EXPECT_EQ(bus.openCount(id), 1);
}

TEST_F(Status, FailureInTheDeviceLayerIsShownAndGivesMinusOne)
{
    ScriptedBus scripted;
    scripted.throwOnOpen = true;
    // The scripted bus replaces the fixture's bus; the fixture's destructor clears the bus pointer
    // afterwards.
    platform::setDeviceBus(&scripted);
    useCurrentPath(ScriptedBus::kPath);

    EXPECT_EQ(Lib_GetPrinterStatus(), -1);
    ASSERT_EQ(errorBoxes.size(), 1u);
    // The exception's message becomes the box text, under the fixed caption.
    EXPECT_EQ(errorBoxes[0].text, u"The device layer broke.");
    EXPECT_EQ(errorBoxes[0].caption, u"FDU App");
}

}  // namespace
