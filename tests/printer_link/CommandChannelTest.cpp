// The command channel: the envelopes a printer receives, the status check before each, and
// the reply reader's limits on the virtual clock.

#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "LinkFixture.h"

namespace {

using platform::sim::PrinterConfig;
using platform::sim::ReplyPiece;

// The envelope as the printer must see it, spelled out byte by byte.
std::string envelope(const std::string& command)
{
    const std::string esc = "\x1b";
    return esc + "%-12345X" + "@PJL ENTER LANGUAGE=PCL3GUI" + "\n" + esc + "E" + esc + "%P" + command + "exit;" + esc +
           "E" + esc + "%-12345X";
}

const std::string kFirst = envelope("ds2.set 79744, 1;");
const std::string kSecond = envelope("udw.srec_download;");

std::string joined(const std::vector<std::string>& writes)
{
    return std::accumulate(writes.begin(), writes.end(), std::string{});
}

class CommandChannel : public LinkTest {};

TEST_F(CommandChannel, EnvelopesAreExactlyTheseBytes)
{
    EXPECT_EQ(kFirst.size(), 75u);
    EXPECT_EQ(kSecond.size(), 76u);
    EXPECT_EQ(kFirst.substr(0, 9), "\x1b%-12345X");
    EXPECT_EQ(kFirst.substr(36, 6), "\n\x1b" "E\x1b%P");

    const int id = plugAndUse({});
    const std::uint32_t start = clock.tickMs();
    ASSERT_EQ(Lib_WritePrinterCommand("ds2.set 79744, 1;"), 1);
    // The printer gets 200 ms to take the command in before the device is closed.
    EXPECT_EQ(clock.tickMs() - start, 200u);
    const std::vector<std::string> writes = bus.idleWrites(id);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0], kFirst);
}

struct StateCase {
    const char* what;
    int status;
    std::optional<int> statusAfterFirstWrite;
    std::vector<std::string> writes;
    std::int32_t result;
    int opens;  // status, write, reply, status, write when both commands go
};

const StateCase kStateCases[] = {
    {"idle", 0, std::nullopt, {kFirst, kSecond}, 1, 5},
    {"manufacturing mode", 3, std::nullopt, {kFirst, kSecond}, 1, 5},
    {"printing job", 2, std::nullopt, {}, 0, 3},
    {"out of ink", 26, std::nullopt, {}, 0, 3},
    {"idle, then manufacturing mode", 0, 3, {kFirst, kSecond}, 1, 5},
    {"idle, then printing a job", 0, 2, {kFirst}, 0, 4},
};

TEST_F(CommandChannel, WritesThePrinterReceivesInEachState)
{
    int id = 0;
    for (const StateCase& c : kStateCases) {
        SCOPED_TRACE(c.what);
        PrinterConfig config;
        config.statusCode = c.status;
        config.statusAfterFirstWrite = c.statusAfterFirstWrite;
        id = plugAndUse(config, id);

        const std::uint32_t start = clock.tickMs();
        EXPECT_EQ(Lib_SendFlashCommand(), c.result);
        EXPECT_EQ(bus.idleWrites(id), c.writes);
        EXPECT_EQ(bus.openCount(id), c.opens);
        if (c.writes.empty()) {
            // Nothing written, and the reply read still waits its 1000 ms.
            EXPECT_GE(clock.tickMs() - start, 1000u);
            EXPECT_LE(clock.tickMs() - start, 1040u);
        } else {
            // Each write is followed by 200 ms before the device is closed.
            EXPECT_GE(clock.tickMs() - start, 200u * c.writes.size());
        }
    }
    EXPECT_TRUE(errorBoxes.empty());
}

TEST_F(CommandChannel, PrinterWithoutAStatusIsSentNothing)
{
    const int id = plugWithId("MFG:ORVANTIS;MDL:KVA3303;SN:1;");
    usePrinter(id);
    EXPECT_EQ(Lib_SendPrinterCommand("ds2.set 79744, 1;"), 0);
    EXPECT_TRUE(bus.idleWrites(id).empty());
}

// A write cut short may still have reached the printer whole (the driver's transfer in flight
// goes on): the command fails, and the envelope is never written a second time.
TEST_F(CommandChannel, ACutEnvelopeFailsAndIsNeverWrittenAgain)
{
    struct Case {
        const char* what;
        void (*cut)(PrinterConfig&);
    };
    const Case cases[] = {
        {"a signal during its one transfer", [](PrinterConfig& c) { c.interruptEveryNthWrite = 1; }},
        {"a short count", [](PrinterConfig& c) { c.maxBytesPerWrite = 10; }},
    };
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrinterConfig config;
        c.cut(config);
        id = plugAndUse(config, id);

        const std::uint32_t start = clock.tickMs();
        EXPECT_EQ(Lib_WritePrinterCommand("ds2.set 79744, 1;"), 0);
        EXPECT_EQ(clock.tickMs(), start);  // no pause after a failed write
        EXPECT_EQ(joined(bus.idleWrites(id)), kFirst);
        EXPECT_EQ(bus.idleWrites(id).size(), 1u);
    }
    EXPECT_TRUE(errorBoxes.empty());
}

// A printer that stops taking data holds a command write for the stall limit, no longer.
TEST_F(CommandChannel, PrinterThatStopsTakingDataFailsTheCommandAtTheStallLimit)
{
    PrinterConfig config;
    config.stopsTakingDataAfter = 20;
    const int id = plugAndUse(config);

    const std::uint32_t start = clock.tickMs();
    EXPECT_EQ(Lib_SendFlashCommand(), 0);
    EXPECT_EQ(joined(bus.idleWrites(id)), kFirst.substr(0, 20));
    // Two stalled writes, the reply read in between; nothing else waits.
    const std::uint32_t took = clock.tickMs() - start;
    EXPECT_GE(took, 2 * platform::writeStallLimitMs);
    EXPECT_LE(took, 2 * platform::writeStallLimitMs + 1100);
    EXPECT_TRUE(errorBoxes.empty());
}

TEST_F(CommandChannel, FailedWriteGivesZeroWithoutAPauseOrAMessage)
{
    ScriptedBus scripted;
    platform::setDeviceBus(&scripted);
    useCurrentPath(ScriptedBus::kPath);
    scripted.writeSome = [](const std::uint8_t*, std::size_t) {
        return platform::failure(platform::DeviceStatus::Gone, 19, "No such device");
    };

    const std::uint32_t start = clock.tickMs();
    EXPECT_EQ(Lib_WritePrinterCommand("udw.srec_download;"), 0);
    EXPECT_EQ(clock.tickMs(), start);
    EXPECT_TRUE(errorBoxes.empty());
}

TEST_F(CommandChannel, CommandLongerThanTheEnvelopeHoldsIsRefused)
{
    const int id = plugAndUse({});
    const std::string longest(198, 'c');
    const std::string tooLong(199, 'c');

    EXPECT_EQ(Lib_WritePrinterCommand(tooLong.c_str()), 0);
    EXPECT_TRUE(bus.idleWrites(id).empty());
    EXPECT_EQ(Lib_WritePrinterCommand(nullptr), 0);

    EXPECT_EQ(Lib_WritePrinterCommand(longest.c_str()), 1);
    EXPECT_EQ(joined(bus.idleWrites(id)), envelope(longest));
    EXPECT_EQ(joined(bus.idleWrites(id)).size(), 256u);
}

TEST_F(CommandChannel, NoCurrentDeviceSendsNothingAndShowsNothing)
{
    const int id = bus.plug({});
    Lib_SetUSBDeviceFilePath(0, nullptr);

    EXPECT_EQ(Lib_SendFlashCommand(), 0);
    EXPECT_TRUE(bus.idleWrites(id).empty());
    EXPECT_EQ(bus.openCount(id), 0);
    EXPECT_TRUE(errorBoxes.empty());
}

TEST_F(CommandChannel, FailureWhileSendingIsShownAndThatCommandFails)
{
    ScriptedBus scripted;
    platform::setDeviceBus(&scripted);
    useCurrentPath(ScriptedBus::kPath);
    scripted.deviceId = answerId("MFG:A;MDL:B;S:000000000000000000;", 33);
    scripted.writeSome = [](const std::uint8_t*, std::size_t) -> platform::IoResult {
        throw std::runtime_error("The write broke.");
    };

    EXPECT_EQ(Lib_SendFlashCommand(), 0);
    ASSERT_EQ(errorBoxes.size(), 2u);  // one for each command
    EXPECT_EQ(errorBoxes[0].text, u"The write broke.");
    EXPECT_EQ(errorBoxes[1].caption, u"FDU App");
}

// Reply collection. The first command starts the simulated printer's reply; each piece comes
// its delay after the previous one (the first: after the command was taken). The reader starts
// 200 ms after the command, once the pause after the write is over. The simulated read waits
// 20 ms when nothing has come, so times are checked to that step.
struct ReplyCase {
    const char* what;
    std::vector<ReplyPiece> pieces;
    std::string collected;
    std::uint32_t readerMs;  // how long the reader runs, to the 20 ms step
};

const std::string k2000 = [] {
    std::string s(2000, '\0');
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<char>('A' + i % 26);
    return s;
}();

const std::vector<ReplyPiece> kTrickle = [] {
    std::vector<ReplyPiece> pieces{{300, "a"}};
    pieces.insert(pieces.end(), 1000, ReplyPiece{490, "b"});
    return pieces;
}();

const ReplyCase kReplyCases[] = {
    {"no reply: 1000 ms for the first byte", {}, "", 1000},
    {"first byte too late", {{1300, "late"}}, "", 1000},
    {"one piece", {{300, "OK"}}, "OK", 100 + 500},
    {"pieces under 500 ms apart are one reply", {{300, "ab"}, {450, "cd"}, {450, "ef"}}, "abcdef", 1000 + 500},
    {"a piece 600 ms later is not waited for", {{300, "ab"}, {600, "cd"}}, "ab", 100 + 500},
    {"first byte just inside 1000 ms", {{1150, "x"}}, "x", 950 + 500},
    {"over 1024 bytes: the first 1024, at once", {{300, k2000}}, k2000.substr(0, 1024), 100},
    {"a byte every 490 ms: the whole read ends after 3000 ms", kTrickle, "abbbbb", 3000},
};

class ReplyReader : public LinkTest, public ::testing::WithParamInterface<std::uint32_t> {
protected:
    ReplyReader() : LinkTest(GetParam()) {}
};

TEST_P(ReplyReader, CollectsOneReplyWithinItsTimeLimits)
{
    for (const ReplyCase& c : kReplyCases) {
        SCOPED_TRACE(c.what);
        PrinterConfig config;
        config.reply = c.pieces;
        const int id = plugAndUse(config);
        ASSERT_EQ(Lib_WritePrinterCommand("ds2.set 79744, 1;"), 1);

        const std::uint32_t start = clock.tickMs();
        const std::int32_t total = Lib_ReadPrinterReply();
        const std::uint32_t took = clock.tickMs() - start;

        EXPECT_EQ(total, static_cast<std::int32_t>(c.collected.size()));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(printerReplyBuffer()), static_cast<std::size_t>(total)),
                  c.collected);
        EXPECT_GE(took, c.readerMs);
        EXPECT_LE(took, c.readerMs + 40);
        bus.unplug(id);
    }
}

// The tick wraps after about 49.7 days; a reply read across the wrap keeps its limits.
INSTANTIATE_TEST_SUITE_P(TickStart, ReplyReader, ::testing::Values(0u, 0xFFFFFF00u, 0xFFFFFFFFu - 1200u));

TEST_F(CommandChannel, ReaderStopsAtAFailedRead)
{
    ScriptedBus scripted;
    platform::setDeviceBus(&scripted);
    useCurrentPath(ScriptedBus::kPath);
    int reads = 0;
    scripted.readSome = [&reads]() {
        ++reads;
        platform::sleep(20);
        return platform::failure(platform::DeviceStatus::Gone, 19, "No such device");
    };

    EXPECT_EQ(Lib_ReadPrinterReply(), 0);
    EXPECT_EQ(reads, 1);
}

}  // namespace
