/*
 * Simulates USB printers for tests behind the DeviceBus and Device interfaces. One BusState,
 * shared by the bus and its handles and guarded by one mutex, holds each printer's mode,
 * attachment number, pending timed transition and received bytes. Time moves lazily: each entry
 * point first applies the transitions now due. A printer goes from NotYetPlugged to Idle, may
 * leave once its idle stream has carried the switch and download commands, and comes back on a new
 * path in flash mode. Flash-mode writes are hashed. Closing the handle that wrote them starts
 * Storing, which later ends Off unless configured to stay. Handles of an earlier attachment report
 * Gone.
 */
#include "platform/sim/SimulatedBus.h"

#include "platform/Clock.h"

#include <QCryptographicHash>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>

namespace platform::sim {

namespace {

// Matched as exact byte strings anywhere in the idle write stream; see takeCommands.
constexpr std::string_view kSwitchCommand = "ds2.set 79744, 1;";
constexpr std::string_view kDownloadCommand = "udw.srec_download;";
// The PCL escape that opens a job's command text, and the universal exit that ends the job.
constexpr std::string_view kCommandTextOpener = "\x1b%P";
constexpr std::string_view kJobEnd = "\x1b%-12345X";
// How long readSome sleeps before its second and last look for replies.
constexpr std::uint32_t kReadWaitMs = 20;

// Compared as a signed difference so that a wrap of the 32-bit tick does no harm.
bool reached(std::uint32_t now, std::uint32_t due)
{
    // For example, with now 5 and due 0xFFFFFFFE, now - due wraps to 7, so the due time counts as
    // reached.
    return static_cast<std::int32_t>(now - due) >= 0;
}

std::u16string asciiToU16(const std::string& text)
{
    // Each byte becomes one UTF-16 unit, which matches the text only for ASCII, such as the
    // decimal ids passed here.
    return std::u16string(text.begin(), text.end());
}

}  // namespace

// One simulated printer across all of its attachments. mode, together with hasDue and dueAt, forms
// a pending transition that evaluate applies once the tick reaches dueAt.
struct SimulatedPrinterState {
    int id = 0;
    PrinterConfig config;
    PrinterMode mode = PrinterMode::NotYetPlugged;
    // 0 until the printer is first attached. Each attach raises it, so handles opened on an
    // earlier attachment no longer match.
    int attachment = 0;
    std::u16string path;
    bool hasDue = false;
    std::uint32_t dueAt = 0;

    // Idle mode.
    std::vector<std::string> idleWrites;
    // Idle bytes not yet matched to a command, cut back to their last 64 bytes by trimStream.
    std::string commandStream;
    bool firstWriteTaken = false;
    bool switchCommandTaken = false;
    // Set when the download command arrived inside a job's command text; leaving then waits for
    // the job end as well.
    bool downloadAwaitsJobEnd = false;
    std::deque<std::pair<std::uint32_t, std::string>> replies;  // (readable from, bytes)

    // Flash mode.
    std::uint64_t imageLength = 0;
    std::unique_ptr<QCryptographicHash> imageHash;
    // Size of each flash-mode write as delivered; empty deliveries are not listed.
    std::vector<std::size_t> imageWriteSizes;
    std::string imageBytes;

    // Handles.
    int opens = 0;
    int handles = 0;              // all attachments
    int handlesOnAttachment = 0;  // the current attachment only
    bool exclusiveOpen = false;
    unsigned writeCalls = 0;
    // Compared with stopsTakingDataAfter to decide when the printer stops taking data.
    std::uint64_t attachmentBytes = 0;  // bytes received on the current attachment

    // NotYetPlugged, Switching and Off are the modes without a path on the bus.
    bool onBus() const
    {
        return mode == PrinterMode::Idle || mode == PrinterMode::Flash || mode == PrinterMode::Storing;
    }
};

// Held through a shared_ptr by the bus and by every handle it opened, so a handle that outlives
// the SimulatedBus still finds its state.
struct BusState {
    std::mutex mutex;
    std::map<int, SimulatedPrinterState> printers;
    int nextId = 1;
    // Raised on each attach, and on each detach of a printer that was on the bus; changeCount
    // reports it.
    std::uint64_t changes = 0;
    // The paths the last pollChanges call saw, kept for the next comparison.
    std::vector<std::u16string> lastPolled;

    SimulatedPrinterState* find(int id)
    {
        auto it = printers.find(id);
        return it == printers.end() ? nullptr : &it->second;
    }

    // Starts a new attachment and resets its handle counts, write counters and pending replies.
    // The first attachment takes config.path when one is given. Every other attachment gets
    // sim:<id>#<attachment>, so printer 3's second attachment is sim:3#2.
    void attach(SimulatedPrinterState& p, PrinterMode mode)
    {
        ++p.attachment;
        p.mode = mode;
        p.hasDue = false;
        p.handlesOnAttachment = 0;
        p.exclusiveOpen = false;
        p.writeCalls = 0;
        p.attachmentBytes = 0;
        p.replies.clear();
        if (p.attachment == 1 && p.config.path)
            p.path = *p.config.path;
        else
            p.path = u"sim:" + asciiToU16(std::to_string(p.id)) + u"#" + asciiToU16(std::to_string(p.attachment));
        // The image hash and counters start afresh on every flash-mode attachment.
        if (mode == PrinterMode::Flash) {
            p.imageLength = 0;
            p.imageHash = std::make_unique<QCryptographicHash>(QCryptographicHash::Sha256);
            p.imageWriteSizes.clear();
            p.imageBytes.clear();
        }
        ++changes;
    }

    // Counts a change only when the printer was on the bus, so unplugging a printer that is
    // Switching or already Off adds none. The attachment number is kept, and the handles of this
    // attachment stop being current.
    void detach(SimulatedPrinterState& p, PrinterMode next)
    {
        if (p.onBus())
            ++changes;
        p.mode = next;
        p.hasDue = false;
        p.handlesOnAttachment = 0;
        p.exclusiveOpen = false;
        p.replies.clear();
    }

    // Leaves idle mode for flash mode, starting at the given time.
    void leaveForFlash(SimulatedPrinterState& p, std::uint32_t at)
    {
        if (p.config.neverComesBack) {
            detach(p, PrinterMode::Off);
            return;
        }
        detach(p, PrinterMode::Switching);
        p.hasDue = true;
        // Counted from the scheduled time rather than from when evaluate ran. A printer that left
        // at 1000 with a 500 ms delay enters flash mode at 1500, even when it is first looked at
        // 1800.
        p.dueAt = at + p.config.comeBackDelayMs;
    }

    void evaluate(SimulatedPrinterState& p, std::uint32_t now)
    {
        // Loops so that chained transitions that fell due since the last look, such as leaving
        // idle mode and then finishing the switch, all apply in one call.
        for (;;) {
            if (!p.hasDue || !reached(now, p.dueAt))
                return;
            // Taken before the switch, because leaveForFlash overwrites dueAt.
            const std::uint32_t due = p.dueAt;
            switch (p.mode) {
            case PrinterMode::NotYetPlugged:
                attach(p, PrinterMode::Idle);
                break;
            case PrinterMode::Idle:
                leaveForFlash(p, due);
                break;
            case PrinterMode::Switching:
                attach(p, PrinterMode::Flash);
                break;
            case PrinterMode::Storing:
                detach(p, PrinterMode::Off);
                break;
            case PrinterMode::Flash:
            // No transition leads out of these modes; a due time found in them is simply dropped.
            case PrinterMode::Off:
                p.hasDue = false;
                break;
            }
        }
    }

    void evaluateAll()
    {
        const std::uint32_t now = platform::tickCount();
        for (auto& [id, p] : printers)
            evaluate(p, now);
    }

    std::vector<std::u16string> presentPaths()
    {
        std::vector<std::u16string> paths;
        for (auto& [id, p] : printers)
            if (p.onBus())
                paths.push_back(p.path);
        return paths;
    }

    // Looks for the two flash-mode commands in what an idle printer has taken so far.
    void takeCommands(SimulatedPrinterState& p, std::uint32_t now)
    {
        if (!p.switchCommandTaken) {
            const auto at = p.commandStream.find(kSwitchCommand);
            if (at == std::string::npos) {
                trimStream(p);
                return;
            }
            p.switchCommandTaken = true;
            p.commandStream.erase(0, at + kSwitchCommand.size());
            std::uint32_t readyAt = now;
            // Each piece becomes readable delayMs after the one before it: delays of 100 and 50 at
            // now 1000 give 1100 and 1150.
            for (const ReplyPiece& piece : p.config.reply) {
                readyAt += piece.delayMs;
                p.replies.emplace_back(readyAt, piece.bytes);
            }
        }
        if (!p.downloadAwaitsJobEnd) {
            const auto at = p.commandStream.find(kDownloadCommand);
            if (at == std::string::npos) {
                trimStream(p);
                return;
            }
            // A printer carries out the commands of a print job once it has taken the whole job,
            // so a short-written envelope still arrives whole; a bare command acts at once.
            p.downloadAwaitsJobEnd = std::string_view(p.commandStream).substr(0, at).ends_with(kCommandTextOpener);
            p.commandStream.erase(0, at + kDownloadCommand.size());
        }
        if (p.downloadAwaitsJobEnd) {
            if (p.commandStream.find(kJobEnd) == std::string::npos) {
                trimStream(p);
                return;
            }
            p.downloadAwaitsJobEnd = false;
        }
        p.commandStream.clear();
        if (p.config.neverSwitches)
            return;
        if (p.config.leaveDelayMs == 0) {
            leaveForFlash(p, now);
        } else if (!p.hasDue) {
            p.hasDue = true;
            p.dueAt = now + p.config.leaveDelayMs;
        }
    }

    // A command may be split over several writes: keep just enough of the tail to find it.
    static void trimStream(SimulatedPrinterState& p)
    {
        // 64 bytes hold more than any command plus the opener before it, so a command split across
        // writes is still found.
        constexpr std::size_t keep = 64;
        if (p.commandStream.size() > keep)
            p.commandStream.erase(0, p.commandStream.size() - keep);
    }

    std::string deviceIdText(const SimulatedPrinterState& p) const
    {
        const PrinterConfig& c = p.config;
        // Configured raw IDs replace the built text: rawDeviceId in idle mode, and
        // rawFlashDeviceId in every other mode.
        if (p.mode == PrinterMode::Idle && c.rawDeviceId)
            return *c.rawDeviceId;
        if (p.mode != PrinterMode::Idle && c.rawFlashDeviceId)
            return *c.rawFlashDeviceId;
        std::string status;
        if (c.statusValue) {
            status = *c.statusValue;
        } else {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(c.statusCode) & 0xFFu);
            // Without statusValue the status is 16 zeros, then the code's low byte as two hex
            // digits, then 8 zeros: code 0x1A gives 00000000000000001A00000000.
            status = std::string(16, '0') + hex + "00000000";
        }
        if (p.mode == PrinterMode::Idle)
            return "MFG:" + c.manufacturer + ";MDL:" + c.model + ";SN:" + c.serial + ";S:" + status + ";";
        // Outside idle mode the ID carries fixed maker and model text, and only the serial comes
        // from the config.
        return "MFG:HP;MDL:reflash;SN:" + c.serial + ";S:" + status + ";";
    }
};

namespace {

// What every call reports on a handle whose attachment is no longer on the bus.
IoResult gone()
{
    return failure(DeviceStatus::Gone, ENODEV, std::strerror(ENODEV));
}

// One open handle, bound to a printer id and to the attachment it was opened on. Each call first
// applies due transitions, then fails with Gone once that attachment is no longer current.
class SimulatedDevice final : public Device {
public:
    SimulatedDevice(std::shared_ptr<BusState> state, int id, int attachment, OpenMode mode)
        : state_(std::move(state)), id_(id), attachment_(attachment), mode_(mode)
    {
    }

    // A handle of a stale attachment only lowers the total handle count. Closing the handle that
    // wrote image bytes while the printer is still in flash mode starts Storing, which ends Off
    // after storeTimeMs unless staysInFlashMode is set.
    ~SimulatedDevice() override
    {
        std::lock_guard lock(state_->mutex);
        SimulatedPrinterState* p = state_->find(id_);
        if (!p)
            return;
        state_->evaluate(*p, platform::tickCount());
        --p->handles;
        if (!current(*p))
            return;
        --p->handlesOnAttachment;
        if (mode_ == OpenMode::ExclusiveWriteOnly)
            p->exclusiveOpen = false;
        if (wroteImage_ && p->mode == PrinterMode::Flash && p->imageLength > 0) {
            p->mode = PrinterMode::Storing;
            p->hasDue = !p->config.staysInFlashMode;
            p->dueAt = platform::tickCount() + p->config.storeTimeMs;
        }
    }

    IoResult writeSome(const std::uint8_t* data, std::size_t size) override
    {
        std::unique_lock lock(state_->mutex);
        const std::uint32_t now = platform::tickCount();
        SimulatedPrinterState* p = live(now);
        if (!p)
            return gone();
        // Counted before the empty-write return, so empty calls count toward
        // interruptEveryNthWrite too.
        ++p->writeCalls;
        if (size == 0)
            return IoResult{};
        const PrinterConfig& c = p->config;

        // What the call reports taken, and what reaches the printer: more, when a cut left a
        // transfer in flight.
        std::size_t reported = size;
        std::size_t delivered = size;
        bool interrupted = false;
        // With interruptEveryNthWrite 3, every third call is cut after interruptAtTransfer whole
        // transfers, when that falls inside the data. The transfer in flight is delivered as well,
        // capped at size.
        if (c.interruptEveryNthWrite != 0 && p->writeCalls % c.interruptEveryNthWrite == 0) {
            const std::size_t cutAt = std::size_t{c.interruptAtTransfer} * kDriverTransferSize;
            if (cutAt < size) {
                interrupted = true;
                reported = cutAt;
                delivered = std::min(size, cutAt + kDriverTransferSize);
            }
        }
        // A per-call cap likewise leaves at most one transfer beyond the reported count in flight.
        if (c.maxBytesPerWrite != 0 && c.maxBytesPerWrite < reported) {
            reported = c.maxBytesPerWrite;
            delivered = std::min(delivered, reported + kDriverTransferSize);
        }
        bool stalled = false;
        // Past the configured total, the printer takes only the room that is left; the call
        // reports no more than that and then stalls.
        if (c.stopsTakingDataAfter && p->attachmentBytes + delivered > *c.stopsTakingDataAfter) {
            stalled = true;
            // The min keeps room at 0 once the total has been passed: 100 bytes taken against a
            // limit of 80 give room 0.
            const std::uint64_t room = *c.stopsTakingDataAfter - std::min(p->attachmentBytes, *c.stopsTakingDataAfter);
            delivered = static_cast<std::size_t>(room);
            reported = std::min(reported, delivered);
        }

        if (p->mode == PrinterMode::Idle) {
            if (delivered > 0)
                p->idleWrites.emplace_back(reinterpret_cast<const char*>(data), delivered);
            if (!p->firstWriteTaken) {
                p->firstWriteTaken = true;
                // The first non-empty call changes statusCode once, even when a stall let no byte
                // through.
                if (c.statusAfterFirstWrite)
                    p->config.statusCode = *c.statusAfterFirstWrite;
            }
            p->commandStream.append(reinterpret_cast<const char*>(data), delivered);
            p->attachmentBytes += delivered;
            state_->takeCommands(*p, now);
        } else if (p->mode == PrinterMode::Flash) {
            if (c.dropAfterImageBytes) {
                const std::uint64_t limit = *c.dropAfterImageBytes;
                // Already at the limit: the printer leaves now, and this call fails with Gone.
                if (p->imageLength >= limit) {
                    state_->detach(*p, PrinterMode::Off);
                    return gone();
                }
                // Unplugged mid-write: a short count, and the next call finds the device gone.
                delivered = static_cast<std::size_t>(std::min<std::uint64_t>(delivered, limit - p->imageLength));
                reported = std::min(reported, delivered);
            }
            p->imageLength += delivered;
            p->attachmentBytes += delivered;
            p->imageHash->addData(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(delivered)));
            if (delivered > 0)
                p->imageWriteSizes.push_back(delivered);
            if (c.keepImageBytes)
                p->imageBytes.append(reinterpret_cast<const char*>(data), delivered);
            wroteImage_ = true;
            // The printer detaches only after the bytes are counted, so this call still succeeds
            // with its short count.
            if (c.dropAfterImageBytes && p->imageLength >= *c.dropAfterImageBytes)
                state_->detach(*p, PrinterMode::Off);
        } else {
            return failure(DeviceStatus::Failed, EIO, "The printer is storing its firmware.");
        }

        if (stalled) {
            // The driver's write waits for the printer; the device layer gives it up at the limit.
            lock.unlock();
            platform::sleep(platform::writeStallLimitMs);
            return stalledWrite(platform::writeStallLimitMs, reported);
        }
        // A cut before any counted byte fails as Interrupted. A cut after some bytes reports a
        // short Ok count, which writeAll turns into a failed write.
        if (interrupted && reported == 0)
            return failure(DeviceStatus::Interrupted, EINTR, std::strerror(EINTR));
        IoResult result;
        result.bytes = reported;
        return result;
    }

    IoResult readSome(std::uint8_t* buffer, std::size_t capacity) override
    {
        // At most two looks. Data on the first look returns at once; otherwise it sleeps
        // kReadWaitMs outside the lock and looks once more. Ok with 0 bytes means no reply was
        // due.
        for (int attempt = 0; attempt < 2; ++attempt) {
            {
                std::lock_guard lock(state_->mutex);
                const std::uint32_t now = platform::tickCount();
                SimulatedPrinterState* p = live(now);
                if (!p)
                    return gone();
                IoResult result;
                // Takes from the due pieces in order, splitting a piece when capacity runs out: a
                // 10-byte piece read with capacity 4 leaves 6 bytes for the next read.
                while (result.bytes < capacity && !p->replies.empty() && reached(now, p->replies.front().first)) {
                    std::string& piece = p->replies.front().second;
                    const std::size_t n = std::min(capacity - result.bytes, piece.size());
                    std::memcpy(buffer + result.bytes, piece.data(), n);
                    result.bytes += n;
                    piece.erase(0, n);
                    if (piece.empty())
                        p->replies.pop_front();
                }
                if (result.bytes > 0 || attempt == 1 || capacity == 0)
                    return result;
            }
            // The real driver's read is bounded by a poll of a few tens of milliseconds.
            platform::sleep(kReadWaitMs);
        }
        return IoResult{};
    }

    IoResult deviceId(std::uint8_t* buffer, std::size_t capacity) override
    {
        std::lock_guard lock(state_->mutex);
        SimulatedPrinterState* p = live(platform::tickCount());
        if (!p)
            return gone();
        return placeDeviceId(state_->deviceIdText(*p), buffer, capacity);
    }

private:
    // Current only while the printer is on the bus on the same attachment this handle was opened
    // on.
    bool current(const SimulatedPrinterState& p) const { return p.onBus() && p.attachment == attachment_; }

    // Applies due transitions first, so a printer that should have left by now already reports
    // Gone.
    SimulatedPrinterState* live(std::uint32_t now)
    {
        SimulatedPrinterState* p = state_->find(id_);
        if (!p)
            return nullptr;
        state_->evaluate(*p, now);
        return current(*p) ? p : nullptr;
    }

    std::shared_ptr<BusState> state_;
    int id_;
    int attachment_;
    OpenMode mode_;
    bool wroteImage_ = false;
};

}  // namespace

SimulatedBus::SimulatedBus() : state_(std::make_shared<BusState>()) {}

SimulatedBus::~SimulatedBus() = default;

std::vector<std::u16string> SimulatedBus::printerPaths()
{
    std::lock_guard lock(state_->mutex);
    state_->evaluateAll();
    return state_->presentPaths();
}

// Maps generated paths and the configured first path to one port per printer id, whether or not
// the printer is on the bus now. The trailing # keeps id 1 from matching sim:12#1, and the length
// check rejects a bare prefix.
std::u16string SimulatedBus::physicalPort(std::u16string_view path)
{
    std::lock_guard lock(state_->mutex);
    for (auto& [id, p] : state_->printers) {
        const std::u16string own = u"sim:" + asciiToU16(std::to_string(id)) + u"#";
        const bool ours = (path.size() > own.size() && path.substr(0, own.size()) == own) ||
                          (p.config.path && *p.config.path == path);
        if (ours)
            return u"sim-port-" + asciiToU16(std::to_string(id));
    }
    return {};
}

std::unique_ptr<Device> SimulatedBus::open(std::u16string_view path, OpenMode mode, IoResult* error)
{
    std::lock_guard lock(state_->mutex);
    state_->evaluateAll();
    for (auto& [id, p] : state_->printers) {
        if (!p.onBus() || p.path != path)
            continue;
        IoResult refusal;
        // Refused as Busy when configured so, when an exclusive handle is open, or when an
        // exclusive open finds any handle on this attachment. Shared opens may coexist.
        if (p.config.busyOnOpen || p.exclusiveOpen ||
            (mode == OpenMode::ExclusiveWriteOnly && p.handlesOnAttachment > 0))
            refusal = failure(DeviceStatus::Busy, EBUSY, std::strerror(EBUSY));
        if (!refusal.ok()) {
            if (error)
                *error = refusal;
            return nullptr;
        }
        ++p.opens;
        ++p.handles;
        ++p.handlesOnAttachment;
        if (mode == OpenMode::ExclusiveWriteOnly)
            p.exclusiveOpen = true;
        // Success clears any error the caller's record held before.
        if (error)
            *error = IoResult{};
        return std::make_unique<SimulatedDevice>(state_, id, p.attachment, mode);
    }
    // No printer on the bus has this path, which includes the path of an earlier attachment: Gone.
    if (error)
        *error = failure(DeviceStatus::Gone, ENOENT, std::strerror(ENOENT));
    return nullptr;
}

// Ids start at 1 and are never reused. A zero delay attaches the printer at once; otherwise it
// waits in NotYetPlugged until a later look finds its due time reached.
int SimulatedBus::plug(const PrinterConfig& config, std::uint32_t delayMs)
{
    std::lock_guard lock(state_->mutex);
    const int id = state_->nextId++;
    SimulatedPrinterState& p = state_->printers[id];
    p.id = id;
    p.config = config;
    if (delayMs == 0) {
        state_->attach(p, PrinterMode::Idle);
    } else {
        p.hasDue = true;
        p.dueAt = platform::tickCount() + delayMs;
    }
    return id;
}

// Unknown ids are ignored. The printer stays in the map as Off, so its queries keep answering.
void SimulatedBus::unplug(int id)
{
    std::lock_guard lock(state_->mutex);
    if (SimulatedPrinterState* p = state_->find(id))
        state_->detach(*p, PrinterMode::Off);
}

// change runs with the bus mutex held, and that mutex is not recursive, so change must not call
// back into this bus.
void SimulatedBus::configure(int id, const std::function<void(PrinterConfig&)>& change)
{
    std::lock_guard lock(state_->mutex);
    if (SimulatedPrinterState* p = state_->find(id))
        change(p->config);
}

// True when the present paths differ from those of the last poll, order included; the first call
// compares against an empty list.
bool SimulatedBus::pollChanges()
{
    std::lock_guard lock(state_->mutex);
    state_->evaluateAll();
    std::vector<std::u16string> paths = state_->presentPaths();
    const bool changed = paths != state_->lastPolled;
    state_->lastPolled = std::move(paths);
    return changed;
}

std::uint64_t SimulatedBus::changeCount()
{
    std::lock_guard lock(state_->mutex);
    state_->evaluateAll();
    return state_->changes;
}

namespace {
// Locks, applies the printer's due transitions and reads it; an unknown id gives fallback without
// evaluating anything.
template <typename T, typename F>
T query(BusState& state, int id, T fallback, F read)
{
    std::lock_guard lock(state.mutex);
    SimulatedPrinterState* p = state.find(id);
    if (!p)
        return fallback;
    state.evaluate(*p, platform::tickCount());
    return read(*p);
}
}  // namespace

std::vector<std::string> SimulatedBus::idleWrites(int id)
{
    return query(*state_, id, std::vector<std::string>{}, [](SimulatedPrinterState& p) { return p.idleWrites; });
}

std::uint64_t SimulatedBus::imageLength(int id)
{
    return query(*state_, id, std::uint64_t{0}, [](SimulatedPrinterState& p) { return p.imageLength; });
}

std::string SimulatedBus::imageSha256Hex(int id)
{
    return query(*state_, id, std::string{}, [](SimulatedPrinterState& p) {
        // Before any flash attachment there is no hasher, so the digest of empty input is
        // reported, the same as for a flash attachment that took nothing.
        if (!p.imageHash)
            return QCryptographicHash::hash(QByteArray(), QCryptographicHash::Sha256).toHex().toStdString();
        return p.imageHash->result().toHex().toStdString();
    });
}

std::vector<std::size_t> SimulatedBus::imageWriteSizes(int id)
{
    return query(*state_, id, std::vector<std::size_t>{}, [](SimulatedPrinterState& p) { return p.imageWriteSizes; });
}

std::string SimulatedBus::imageBytes(int id)
{
    return query(*state_, id, std::string{}, [](SimulatedPrinterState& p) { return p.imageBytes; });
}

int SimulatedBus::openCount(int id)
{
    return query(*state_, id, 0, [](SimulatedPrinterState& p) { return p.opens; });
}

int SimulatedBus::openHandles(int id)
{
    return query(*state_, id, 0, [](SimulatedPrinterState& p) { return p.handles; });
}

bool SimulatedBus::isOnBus(int id)
{
    return query(*state_, id, false, [](SimulatedPrinterState& p) { return p.onBus(); });
}

std::u16string SimulatedBus::currentPath(int id)
{
    return query(*state_, id, std::u16string{}, [](SimulatedPrinterState& p) { return p.onBus() ? p.path : std::u16string{}; });
}

// An unknown id reports Off.
PrinterMode SimulatedBus::mode(int id)
{
    return query(*state_, id, PrinterMode::Off, [](SimulatedPrinterState& p) { return p.mode; });
}

int SimulatedBus::attachment(int id)
{
    return query(*state_, id, 0, [](SimulatedPrinterState& p) { return p.attachment; });
}

}  // namespace platform::sim
