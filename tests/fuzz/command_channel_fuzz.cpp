// Drives the command channel (the flash-mode switch, one command write, one reply read) against
// a printer whose every answer comes from the fuzz input: whether an open succeeds, the device
// ID and so the status, how each write ends and what each read brings and when, on a virtual
// clock. The printer behaves as the kernel printer driver does, faults included: a write cut
// short by a signal (a short count or EINTR) still delivers the transfer that was in flight.
// The checks: the printer never receives a byte twice nor a command it was not ready for, a
// command is reported written only when the printer took all of it, the reply kept is what the
// printer sent, and every wait ends within its limits.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/ErrorBox.h"
#include "platform/usblp/UsblpBus.h"
#include "printer_link/PrinterLink.h"

namespace {

using platform::DeviceStatus;
using platform::IoResult;

// The driver cuts writes into transfers of this size; one of them may be in flight when a
// signal ends the write call.
constexpr std::size_t kTransferSize = 8192;
// The usblp device polls this long for a reply before it says nothing came.
constexpr std::uint32_t kReadPollMs = 30;
// No operation here should come near this many device calls; more means a loop without an end.
constexpr std::size_t kMaxDeviceCalls = 100000;

const std::string kHead = std::string("\x1b%-12345X@PJL ENTER LANGUAGE=PCL3GUI\n\x1b" "E\x1b%P");
const std::string kTail = std::string("exit;\x1b" "E\x1b%-12345X");

std::string envelope(std::string_view command)
{
    return kHead + std::string(command) + kTail;
}

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "command_channel_fuzz: %s\n", what);
        std::abort();
    }
}

struct Read {
    std::string bytes;
    std::uint32_t at;  // tick when the read returned
};

// Everything the printer saw, and what it told the program.
struct Printer {
    FuzzedDataProvider* input = nullptr;
    std::string received;          // every byte that reached the printer, in order
    std::vector<Read> reads;       // every read, in order
    std::size_t calls = 0;
    int lastStatus = -2;           // status code in the last device ID handed out; -1 none; -2 not known
    bool lastWriteWhole = false;   // the last write call reported every byte taken
    std::uint32_t longestReadMs = 0;

    std::uint8_t choice()
    {
        ++calls;
        check(calls < kMaxDeviceCalls, "a loop that never ends");
        return input->ConsumeIntegral<std::uint8_t>();
    }
};

Printer printer;

class FuzzDevice final : public platform::Device {
public:
    IoResult writeSome(const std::uint8_t* data, std::size_t size) override
    {
        const std::uint8_t c = printer.choice();
        platform::sleep(c & 0x0f);
        const std::string offered(reinterpret_cast<const char*>(data), size);
        printer.lastWriteWhole = false;
        check(printer.lastStatus == -2 || printer.lastStatus == 0 || printer.lastStatus == 3,
              "a command went to a printer that was not ready for it");
        switch ((c >> 4) % 8) {
        case 0:
        case 1:
        case 2: {  // takes it all
            printer.received += offered;
            printer.lastWriteWhole = true;
            IoResult r;
            r.bytes = size;
            return r;
        }
        case 3: {  // a signal cut the write after some whole transfers; the next was in flight
            const std::size_t transfers = size / kTransferSize;
            if (transfers == 0)
                break;  // nothing went through whole: the call fails with EINTR below
            const std::size_t counted = printer.input->ConsumeIntegralInRange<std::size_t>(1, transfers) * kTransferSize;
            printer.received += offered.substr(0, std::min(size, counted + kTransferSize));
            IoResult r;
            r.bytes = std::min(counted, size - 1);
            return r;
        }
        case 4:  // a signal came while waiting for the previous transfer: nothing sent
            return platform::usblp::fromErrno(EINTR);
        case 5:  // the printer left; nothing of this call arrived
            return platform::usblp::fromErrno(ENODEV);
        case 6:  // the device takes nothing and says no more
            return IoResult{};
        default:
            return platform::usblp::fromErrno(EIO);
        }
        // A signal while the first transfer was in flight: EINTR, and the transfer still arrives.
        printer.received += offered.substr(0, std::min(size, kTransferSize));
        return platform::usblp::fromErrno(EINTR);
    }

    IoResult readSome(std::uint8_t* buffer, std::size_t capacity) override
    {
        const std::uint8_t c = printer.choice();
        IoResult r;
        switch (c % 8) {
        case 0:
        case 1:
        case 2: {  // nothing within the poll
            platform::sleep(kReadPollMs);
            break;
        }
        case 3:
        case 4: {  // some bytes, after a while
            const std::uint32_t wait = printer.input->ConsumeIntegralInRange<std::uint32_t>(0, kReadPollMs);
            platform::sleep(wait);
            const std::size_t n = printer.input->ConsumeIntegralInRange<std::size_t>(1, capacity);
            const std::string bytes = printer.input->ConsumeBytesAsString(n);
            std::memcpy(buffer, bytes.data(), bytes.size());
            r.bytes = bytes.size();
            break;
        }
        case 5:  // a signal cut the poll short
            r = platform::usblp::fromErrno(EINTR);
            break;
        case 6:
            r = platform::usblp::fromErrno(ENODEV);
            break;
        default:
            r = platform::usblp::fromErrno(EIO);
            break;
        }
        printer.reads.push_back({std::string(reinterpret_cast<const char*>(buffer), r.ok() ? r.bytes : 0),
                                 platform::tickCount()});
        return r;
    }

    IoResult deviceId(std::uint8_t* buffer, std::size_t capacity) override
    {
        const std::uint8_t c = printer.choice();
        std::string id;
        switch (c % 8) {
        case 0:
        case 1:
        case 2:
        case 3: {  // a well-formed ID with a status code from the input
            const unsigned code = printer.input->ConsumeIntegral<std::uint8_t>() % 8 == 0
                                      ? printer.input->ConsumeIntegral<std::uint8_t>()
                                      : (c & 0x10 ? 3u : 0u);
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02X", code);
            id = std::string("MFG:ORVANTIS;MDL:KVA3303;SN:CN1;S:0380000000000000") + hex + "0000;";
            printer.lastStatus = static_cast<int>(code);
            break;
        }
        case 4: {  // whatever the printer's answer held, through the driver's prefix handling
            std::uint8_t raw[1024] = {};
            const std::string bytes = printer.input->ConsumeBytesAsString(
                printer.input->ConsumeIntegralInRange<std::size_t>(0, sizeof raw - 1));
            std::memcpy(raw, bytes.data(), bytes.size());
            printer.lastStatus = -2;
            return platform::placeDeviceId(platform::usblp::deviceIdText(raw, sizeof raw), buffer, capacity);
        }
        case 5:
            printer.lastStatus = -1;
            return platform::usblp::fromErrno(EINTR);
        case 6:
            printer.lastStatus = -1;
            return platform::usblp::fromErrno(ENODEV);
        default:  // an ID without a status
            printer.lastStatus = -1;
            id = "MFG:ORVANTIS;MDL:KVA3303;SN:CN1;";
            break;
        }
        return platform::placeDeviceId(id, buffer, capacity);
    }
};

class FuzzBus final : public platform::DeviceBus {
public:
    std::vector<std::u16string> printerPaths() override { return {u"fuzz:1"}; }
    std::unique_ptr<platform::Device> open(std::u16string_view, platform::OpenMode, IoResult* error) override
    {
        IoResult why;
        switch (printer.choice() % 16) {
        case 12:
            why = platform::usblp::fromErrno(ENOENT);
            break;
        case 13:
            why = platform::usblp::fromErrno(EBUSY);
            break;
        case 14:
            why = platform::usblp::fromErrno(EINTR);
            break;
        case 15:
            why = platform::usblp::fromErrno(EACCES);
            break;
        default:
            if (error)
                *error = IoResult{};
            return std::make_unique<FuzzDevice>();
        }
        if (error)
            *error = why;
        return nullptr;
    }
};

FuzzBus fuzzBus;
platform::VirtualClock fuzzClock;
std::size_t errorBoxes = 0;

// The reply kept is the first bytes the printer sent, as many as the result says, at most the
// buffer; the read ends within its limits after the last bytes (or the start).
void checkReply(std::int32_t total, std::uint32_t start, std::size_t firstRead)
{
    check(total >= 0 && total <= kReplyLength, "reply length out of range");
    std::string sent;
    std::uint32_t lastBytesAt = start;
    for (std::size_t i = firstRead; i < printer.reads.size(); ++i) {
        sent += printer.reads[i].bytes;
        if (!printer.reads[i].bytes.empty())
            lastBytesAt = printer.reads[i].at;
    }
    check(static_cast<std::size_t>(total) == std::min(sent.size(), static_cast<std::size_t>(kReplyLength)),
          "reply length is not what the printer sent");
    check(std::memcmp(printerReplyBuffer(), sent.data(), static_cast<std::size_t>(total)) == 0,
          "reply kept is not what the printer sent");
    const std::uint32_t limit = total == 0 ? 1000 : 500;
    check(platform::tickCount() - lastBytesAt <= limit + kReadPollMs, "the reply read waited too long");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    platform::setDeviceBus(&fuzzBus);
    platform::setClock(&fuzzClock);
    platform::setErrorBoxHook([](const std::u16string&, const std::u16string&) { ++errorBoxes; });
    Lib_SetUSBDeviceFilePath(1, u"fuzz:1");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    printer = Printer{};
    printer.input = &input;
    errorBoxes = 0;
    const std::string first = envelope("ds2.set 79744, 1;");
    const std::string second = envelope("udw.srec_download;");

    switch (input.ConsumeIntegral<std::uint8_t>() % 4) {
    case 0:
    case 1: {  // the whole switch
        const std::int32_t result = Lib_SendFlashCommand();
        const std::string& got = printer.received;
        check(got.empty() || got == first || got == second || got == first + second,
              "the printer received bytes twice, or part of a command");
        check(result == 0 || result == 1, "result out of range");
        if (result == 1)
            check(got.ends_with(second) && printer.lastWriteWhole,
                  "the switch was reported although the printer did not take the whole command");
        // Every read of the switch belongs to its one reply read: what was kept is what came.
        std::string sent;
        for (const Read& read : printer.reads)
            sent += read.bytes;
        sent.resize(std::min(sent.size(), static_cast<std::size_t>(kReplyLength)));
        check(std::memcmp(printerReplyBuffer(), sent.data(), sent.size()) == 0,
              "reply kept is not what the printer sent");
        break;
    }
    case 2: {  // one command, any text
        printer.lastStatus = -2;
        const std::string command = input.ConsumeRandomLengthString(256);
        const std::string text = command.substr(0, command.find('\0'));
        const std::uint32_t start = platform::tickCount();
        const std::int32_t result = Lib_WritePrinterCommand(command.c_str());
        const std::string& got = printer.received;
        if (text.size() > static_cast<std::size_t>(kMaxCommandLength)) {
            check(result == 0 && got.empty(), "a command too long for the envelope was written");
            break;
        }
        check(got.empty() || got == envelope(text), "the printer received bytes twice, or part of a command");
        check(result == 0 || (got == envelope(text) && printer.lastWriteWhole),
              "a command was reported written although the printer did not take all of it");
        check(result == 0 || platform::tickCount() - start >= 200, "no pause after a written command");
        break;
    }
    default: {  // one reply read
        const std::uint32_t start = platform::tickCount();
        const std::int32_t total = Lib_ReadPrinterReply();
        checkReply(total, start, 0);
        check(printer.received.empty(), "a reply read wrote to the printer");
        break;
    }
    }
    check(errorBoxes == 0, "an error box for a device fault");
    return 0;
}
