#pragma once
// Simulated USB printers on a simulated bus, for the tests and the demo.
//
// How to use it
// -------------
//   platform::VirtualClock clock;            // or the system clock, for the demo
//   platform::setClock(&clock);
//   platform::sim::SimulatedBus bus;
//   platform::setDeviceBus(&bus);
//
//   platform::sim::PrinterConfig cfg;        // "ORVANTIS KVA3303", status IDLE
//   cfg.serial = "CN123";
//   int id = bus.plug(cfg);                  // attached now; bus.plug(cfg, 3000) attaches 3 s later
//   bus.currentPath(id);                     // u"sim:1#1": printer 1, first attachment
//
// Every printer is a small state machine driven by the injected clock (platform::clock()). Timed
// changes (coming back in flash mode, leaving after storing the image, appearing later) are
// evaluated lazily whenever the bus, a device or a query is used, so a test moves time with
// VirtualClock::advance() and simply looks again. All members are thread-safe.
//
// Life of a printer
// -----------------
//   Idle:  device ID "MFG:<manufacturer>;MDL:<model>;SN:<serial>;S:<status value>;" where the
//          status value carries statusCode as two upper-case hex digits at characters 16 and 17.
//          Every writeSome it takes is recorded (idleWrites). A write stream that contains
//          "ds2.set 79744, 1;" queues the reply pieces; a later one containing
//          "udw.srec_download;" makes the printer leave the bus leaveDelayMs after it has taken the
//          whole job around it, up to the closing universal exit (a bare command, outside any
//          envelope: at once); 0 leaves at the write that completes it. Handles of that
//          attachment then fail with Gone and its path never opens again.
//   Switching: off the bus for comeBackDelayMs, then it attaches again under a NEW path
//          ("sim:<id>#<attachment>") in flash mode with the ID "MFG:HP;MDL:reflash;SN:<serial>;S:..."
//   Flash: takes the image through any write (normally an ExclusiveWriteOnly handle). Length,
//          SHA-256 and the bytes each write delivered are kept. When the handle that received image
//          bytes is closed, the printer stores for storeTimeMs and then leaves the bus for good.
//   Off:   unplugged, left for good, or dropped. Only plug() brings a printer (a new id) back.
//
// Open rules: ExclusiveWriteOnly fails with Busy while any other handle of the printer is open,
// and while an exclusive handle is open every other open fails with Busy. busyOnOpen makes every
// open fail with Busy. An unknown or stale path fails with Gone.
//
// readSome returns the reply bytes whose time has come; when none has, it sleeps 20 ms on the
// injected clock first and looks once more, so reply timeouts run on a VirtualClock. A reply
// not read stays queued for the next open, as on the real driver.
//
// Faults: see PrinterConfig below; change them at run time with configure(id, fn).

#include "platform/Device.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::sim {

// The size of the transfers the kernel printer driver cuts a write into.
inline constexpr std::size_t kDriverTransferSize = 8192;

// One piece of a printer's reply: it becomes readable delayMs after the previous piece (the
// first piece: after the "ds2.set" command was received).
struct ReplyPiece {
    std::uint32_t delayMs = 0;
    std::string bytes;
};

struct PrinterConfig {
    std::string manufacturer = "ORVANTIS";
    std::string model = "KVA3303";
    std::string serial = "SIM0000001";
    int statusCode = 0;  // 0 IDLE, 3 MANUFACTURING MODE, 2 PRINTING JOB (takes no commands) ...

    // Whole status value instead of the one built from statusCode.
    std::optional<std::string> statusValue;
    // Raw device-ID bytes (after the length prefix) instead of the composed ID, in idle and in
    // flash mode respectively: empty IDs, missing or lower-case keys, long values, bytes above
    // 127, 512 bytes without a terminator ...
    std::optional<std::string> rawDeviceId;
    std::optional<std::string> rawFlashDeviceId;
    // Path text of the first (idle) attachment instead of "sim:<id>#1", e.g. over 255 characters.
    std::optional<std::u16string> path;

    // The reply to the first command. Empty: no reply.
    std::vector<ReplyPiece> reply = {{30, "@PJL ECHO ds2 OK\r\n"}};

    std::uint32_t leaveDelayMs = 0;       // from the end of the job with "udw.srec_download;" to leaving the bus
    std::uint32_t comeBackDelayMs = 2000;  // off the bus between idle and flash mode
    std::uint32_t storeTimeMs = 5000;      // from closing the image handle to leaving the bus

    // Faults.
    bool neverSwitches = false;      // takes both commands but stays in idle mode
    bool neverComesBack = false;     // leaves the bus to switch, never attaches in flash mode
    bool staysInFlashMode = false;   // stores the image but never leaves the bus
    std::optional<std::uint64_t> dropAfterImageBytes;  // leaves the bus after this many image bytes
    // Writes cut short, as the kernel driver cuts them: it moves a write in transfers of
    // kDriverTransferSize bytes, and the transfer in flight when a signal or fault cuts the call
    // still reaches the printer, although the call does not count it.
    // Every Nth writeSome of an attachment is cut by a signal while its transfer number
    // interruptAtTransfer (0: the first) is in flight: it reports the transfers before that one
    // (Interrupted when there are none), and the printer receives that one too.
    unsigned interruptEveryNthWrite = 0;
    unsigned interruptAtTransfer = 0;
    // Every writeSome reports at most this many bytes (0: no limit); the printer receives one
    // transfer more than reported, as far as the data goes.
    std::size_t maxBytesPerWrite = 0;
    // The printer stops taking data once it has received this many bytes on an attachment: a
    // write that needs more waits writeStallLimitMs on the injected clock and fails as stalled.
    std::optional<std::uint64_t> stopsTakingDataAfter;
    bool busyOnOpen = false;         // every open fails with Busy (another program holds it)
    std::optional<int> statusAfterFirstWrite;  // status code once the first envelope was taken
    bool keepImageBytes = false;     // keep the image bytes for imageBytes()
};

enum class PrinterMode {
    NotYetPlugged,  // plug() with a delay that has not passed yet
    Idle,
    Switching,      // left the bus to come back in flash mode
    Flash,
    Storing,        // image received and its handle closed; still on the bus
    Off,            // not on the bus, for good
};

struct BusState;

class SimulatedBus final : public DeviceBus {
public:
    SimulatedBus();
    ~SimulatedBus() override;
    SimulatedBus(const SimulatedBus&) = delete;
    SimulatedBus& operator=(const SimulatedBus&) = delete;

    // DeviceBus: present printers in plug order.
    std::vector<std::u16string> printerPaths() override;
    std::unique_ptr<Device> open(std::u16string_view path, OpenMode mode, IoResult* error) override;
    // Each printer sits on a port of its own ("sim-port-<id>") for all its attachments.
    std::u16string physicalPort(std::u16string_view path) override;

    // Hot-plug. plug() returns the printer's id (1, 2, ...); with a delay the printer attaches
    // that many milliseconds from now. unplug() takes it off the bus at once, for good.
    int plug(const PrinterConfig& config, std::uint32_t delayMs = 0);
    void unplug(int id);
    // Changes a printer's configuration (faults, status, delays) in place.
    void configure(int id, const std::function<void(PrinterConfig&)>& change);

    // Evaluates the clock; true when the set of present paths differs from the previous call.
    bool pollChanges();
    // Attachments plus detachments so far.
    std::uint64_t changeCount();

    // Queries for tests.
    std::vector<std::string> idleWrites(int id);  // what each idle-mode writeSome delivered, in order
    std::uint64_t imageLength(int id);
    std::string imageSha256Hex(int id);           // lower-case hex; ask once the image is complete
    std::vector<std::size_t> imageWriteSizes(int id);  // bytes each image write delivered
    std::string imageBytes(int id);               // only with keepImageBytes
    int openCount(int id);                        // successful opens, all attachments
    int openHandles(int id);                      // handles open right now
    bool isOnBus(int id);
    std::u16string currentPath(int id);           // empty when not on the bus
    PrinterMode mode(int id);
    int attachment(int id);                       // 1 for idle mode, 2 for flash mode ...

private:
    std::shared_ptr<BusState> state_;
};

}  // namespace platform::sim
