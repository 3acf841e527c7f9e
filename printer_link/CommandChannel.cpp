// The command channel: a text command wrapped in a print-job envelope, written to the printer
// on the current device path, and the printer's reply.

#include <algorithm>
#include <cstring>
#include <exception>
#include <string_view>

#include "platform/Clock.h"
#include "platform/Device.h"
#include "printer_link/DeviceAccess.h"
#include "printer_link/PrinterLink.h"

using printer_link_detail::openCurrentDevice;
using printer_link_detail::reportException;

namespace {

constexpr std::size_t kEnvelopeCapacity = 256;

// PJL selects PCL3GUI, ESC %P opens the command text, "exit;" closes it; the printer is reset
// on both sides and the job ends with a universal exit.
constexpr std::string_view kEnvelopeHead =
    "\x1b%-12345X@PJL ENTER LANGUAGE=PCL3GUI\n"
    "\x1b"
    "E"
    "\x1b%P";
constexpr std::string_view kEnvelopeTail =
    "exit;"
    "\x1b"
    "E"
    "\x1b%-12345X";
static_assert(kEnvelopeHead.size() == 42 && kEnvelopeTail.size() == 16);
static_assert(kEnvelopeHead.size() + kMaxCommandLength + kEnvelopeTail.size() == kEnvelopeCapacity);

std::uint8_t envelope[kEnvelopeCapacity];
std::uint8_t replyBuffer[kReplyLength];
std::uint8_t readChunk[kReplyLength];

// How long the printer gets for the first byte of its reply, and the quiet time that ends it.
constexpr std::uint32_t kFirstByteMs = 1000;
constexpr std::uint32_t kQuietMs = 500;
// The whole read, however the reply trickles in. A printer answers the command in one short
// piece (an echo of a few dozen bytes); the longest reply a sound printer gives, its first byte
// just inside 1000 ms and the last followed by 500 ms of quiet, is over in about 1.5 s. Twice
// that is plenty, and a printer that sends a byte every 499 ms cannot hold the run for minutes.
constexpr std::uint32_t kWholeReplyMs = 3000;
// The printer gets time to take the command in before the handle is closed.
constexpr std::uint32_t kAfterWriteMs = 200;

// The two commands that switch a printer into flash mode.
constexpr char kFlashModeSetting[] = "ds2.set 79744, 1;";
constexpr char kStartDownload[] = "udw.srec_download;";

std::size_t append(std::size_t at, std::string_view bytes)
{
    std::memcpy(envelope + at, bytes.data(), bytes.size());
    return at + bytes.size();
}

}  // namespace

const std::uint8_t* printerReplyBuffer()
{
    return replyBuffer;
}

std::int32_t Lib_WritePrinterCommand(const char* command)
{
    if (!command)
        return 0;
    // Looks one byte past the longest command that fits, no further.
    const std::size_t length = ::strnlen(command, kMaxCommandLength + 1);
    if (length > static_cast<std::size_t>(kMaxCommandLength))
        return 0;

    auto device = openCurrentDevice();
    if (!device)
        return 0;

    std::size_t size = append(0, kEnvelopeHead);
    size = append(size, {command, length});
    size = append(size, kEnvelopeTail);

    // One write call, never resumed (see writeAll): an envelope not taken whole fails the
    // command, since the driver may still deliver the part a signal cut off.
    if (!platform::writeAll(*device, envelope, size).ok())
        return 0;
    platform::sleep(kAfterWriteMs);
    return 1;
}

std::int32_t Lib_ReadPrinterReply()
{
    try {
        auto device = openCurrentDevice();
        if (!device)
            return 0;

        std::size_t total = 0;
        const std::uint32_t startedAt = platform::tickCount();
        std::uint32_t lastBytesAt = startedAt;
        bool done = false;
        do {
            const platform::IoResult result = device->readSome(readChunk, sizeof readChunk);
            if (!result.ok() && result.status != platform::DeviceStatus::Interrupted) {
                done = true;
            } else if (result.ok() && result.bytes > 0) {
                const std::size_t got = std::min(result.bytes, sizeof readChunk);
                const std::size_t kept = std::min(got, sizeof replyBuffer - total);
                std::memcpy(replyBuffer + total, readChunk, kept);
                total += kept;
                lastBytesAt = platform::tickCount();
                if (total == sizeof replyBuffer)
                    done = true;
            }
            // Unsigned differences of the 32-bit tick stay right across its wrap.
            const std::uint32_t since = platform::tickCount() - lastBytesAt;
            if (since > kFirstByteMs && total == 0)
                done = true;
            if (since > kQuietMs && total > 0)
                break;
            if (platform::tickCount() - startedAt > kWholeReplyMs)
                done = true;
        } while (!done);
        return static_cast<std::int32_t>(total);
    } catch (const std::exception& e) {
        reportException(e);
        return 0;
    }
}

std::int32_t Lib_SendPrinterCommand(const char* command)
{
    try {
        // Only an idle printer, or one in manufacturing mode, takes a command.
        const std::int32_t status = Lib_GetPrinterStatus();
        if (status != 0 && status != 3)
            return 0;
        return Lib_WritePrinterCommand(command);
    } catch (const std::exception& e) {
        reportException(e);
        return 0;
    }
}

std::int32_t Lib_SendFlashCommand()
{
    Lib_SendPrinterCommand(kFlashModeSetting);
    // The answer to the first command is read only to take it off the printer's channel.
    Lib_ReadPrinterReply();
    return Lib_SendPrinterCommand(kStartDownload);
}
