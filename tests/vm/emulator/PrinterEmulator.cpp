// The device side of one emulated printer in the test guest: it drives one USB printer gadget
// (configfs) on a dummy_hcd port and reads and writes its /dev/g_printerN node, behaving as a
// printer of the product does when the utility updates it:
//   idle mode   answers its device ID (status code at characters 16 and 17 of the S value),
//               records the print-job envelopes it receives, replies to the first command, and
//               on "udw.srec_download;" leaves the bus and comes back as "HP reflash" with the
//               same serial number and another product id;
//   flash mode  receives the image, checks its length and SHA-256 against the carried image,
//               stores for a while and leaves the bus for good (it has switched itself off).
// Faults for the scenarios: refuse to switch, leave the bus after N image bytes, come back at
// once, stop reading (taking data) after N image bytes. A sink mode starts in flash mode and
// takes image after image without ever leaving, for the throughput comparison; with
// --end-by-idle an image ends only after a pause in the data, so a stream longer than the image
// shows whole. --compare checks every byte received against the carried image at its offset and
// reports how long a prefix of it the printer got.
// What happened is written, as key=value lines, to the report file after every change, so the
// scenario can read it at any time.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QSaveFile>

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

volatile std::sig_atomic_t stopRequested = 0;
void onStopSignal(int) { stopRequested = 1; }

using SteadyClock = std::chrono::steady_clock;
const SteadyClock::time_point programStart = SteadyClock::now();

long long epochMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

long long elapsedMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - programStart).count();
}

void sleepMs(long long ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::string serialForLog;

void logLine(const std::string& text) {
    std::fprintf(stderr, "[%6lld ms] emulator %s: %s\n", elapsedMs(), serialForLog.c_str(), text.c_str());
}

// Writes one configfs attribute with exactly the given bytes: a trailing newline would become
// part of the device ID.
bool writeAttribute(const std::string& path, const std::string& value) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        logLine("cannot open " + path + ": " + std::strerror(errno));
        return false;
    }
    ssize_t n = ::write(fd, value.data(), value.size());
    int err = errno;
    ::close(fd);
    if (n != static_cast<ssize_t>(value.size())) {
        logLine("cannot write " + path + ": " + std::strerror(err));
        return false;
    }
    return true;
}

// SHA-256 on a thread of its own: in the emulated guest hashing is slower than the bus, and
// hashing between reads would make the printer the bottleneck of every transfer.
class BackgroundHasher {
public:
    BackgroundHasher() : thread_([this] { work(); }) {}
    ~BackgroundHasher() {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    void add(const char* data, std::size_t size) {
        {
            std::lock_guard lock(mutex_);
            queue_.emplace_back(data, static_cast<qsizetype>(size));
        }
        wake_.notify_all();
    }

    // The hash of everything added since the previous call, in hexadecimal; starts afresh.
    std::string finish() {
        std::unique_lock lock(mutex_);
        drained_.wait(lock, [this] { return queue_.empty() && !busy_; });
        std::string hex = hash_.result().toHex().toStdString();
        hash_.reset();
        return hex;
    }

private:
    void work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return quit_ || !queue_.empty(); });
            if (queue_.empty())
                return;
            QByteArray chunk = std::move(queue_.front());
            queue_.pop_front();
            busy_ = true;
            lock.unlock();
            hash_.addData(chunk);
            lock.lock();
            busy_ = false;
            if (queue_.empty())
                drained_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable drained_;
    std::deque<QByteArray> queue_;
    bool busy_ = false;
    bool quit_ = false;
    QCryptographicHash hash_{QCryptographicHash::Sha256};
    std::thread thread_;
};

// The framing of the print-job envelope that carries one command.
const std::string envelopeHead = std::string("\x1b%-12345X@PJL ENTER LANGUAGE=PCL3GUI\n\x1b" "E\x1b%P");
const std::string envelopeTail = std::string("exit;\x1b" "E\x1b%-12345X");

struct Options {
    std::string gadget;   // configfs folder of the gadget
    std::string udc;      // the device controller it attaches to
    std::string node;     // /dev/g_printerN
    std::string serial;
    std::string manufacturer = "ORVANTIS";
    std::string model = "KVA3303";
    int statusCode = 0;
    std::string flashProduct = "0xa4a9";
    bool refuseSwitch = false;
    std::optional<long long> unplugAfterBytes;
    long long reattachMs = 500;
    long long storeMs = 1500;
    long long imageIdleMs = 3000;
    bool sink = false;
    int idPad = 2;
    std::optional<long long> expectLength;
    std::string expectSha256;
    bool hash = true;
    std::string report;
    std::optional<long long> stopReadingAfter;
    bool endByIdle = false;
    std::string compare;
};

class Emulator {
public:
    explicit Emulator(Options options) : opt_(std::move(options)) {}

    int run();

private:
    enum class Mode { Idle, Switching, Flash, Storing, Off, Unplugged };

    static const char* modeName(Mode m) {
        switch (m) {
        case Mode::Idle: return "idle";
        case Mode::Switching: return "switching";
        case Mode::Flash: return "flash";
        case Mode::Storing: return "storing";
        case Mode::Off: return "off";
        case Mode::Unplugged: return "unplugged";
        }
        return "?";
    }

    std::string statusValue() const {
        char code[3];
        std::snprintf(code, sizeof code, "%02X", opt_.statusCode & 0xff);
        // The status code sits at characters 16 and 17 of the value.
        return std::string("0380000000000000") + code + "0000";
    }

    std::string deviceId(bool flash) const {
        std::string id;
        if (flash)
            id = "MFG:HP;MDL:reflash;CMD:PJL;CLS:PRINTER;SN:" + opt_.serial + ";S:" + statusValue() + ";";
        else
            id = "MFG:" + opt_.manufacturer + ";MDL:" + opt_.model + ";CMD:PJL,PCL3GUI;CLS:PRINTER;SN:" +
                 opt_.serial + ";S:" + statusValue() + ";";
        // The 6.1 printer function counts its length prefix into the ID's length and so cuts the
        // last two characters off: two characters of padding give the host the whole ID.
        id.append(static_cast<std::size_t>(opt_.idPad), ' ');
        return id;
    }

    bool attach() { return writeAttribute(opt_.gadget + "/UDC", opt_.udc); }
    bool detach() { return writeAttribute(opt_.gadget + "/UDC", "\n"); }

    // The node exists once the gadget is bound and opens once the host has configured it.
    bool openNode(long long timeoutMs) {
        const long long deadline = elapsedMs() + timeoutMs;
        while (elapsedMs() < deadline && !stopRequested) {
            fd_ = ::open(opt_.node.c_str(), O_RDWR | O_CLOEXEC);
            if (fd_ >= 0)
                return true;
            sleepMs(20);
        }
        logLine("node " + opt_.node + " did not open: " + std::strerror(errno));
        return false;
    }

    void closeNode() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

    void setMode(Mode m) {
        mode_ = m;
        logLine(std::string("mode ") + modeName(m));
        writeReport();
    }

    void onIdleBytes(const char* data, std::size_t size);
    void onCommand(const std::string& command);
    void switchToFlashMode();
    void onImageBytes(const char* data, std::size_t size);
    void finishImage(const char* why);
    void leaveBus(Mode m);
    void writeReport();

    Options opt_;
    Mode mode_ = Mode::Idle;
    int fd_ = -1;

    std::string idleBuffer_;
    std::vector<std::string> commands_;
    long long idleBytes_ = 0;
    long long strayBytes_ = 0;  // idle-mode bytes outside any envelope
    int replies_ = 0;
    int attachments_ = 0;

    std::optional<long long> expectedLength_;
    QByteArray expectedSha_;
    BackgroundHasher hasher_;
    long long imageBytes_ = 0;
    long long extraBytes_ = 0;  // bytes that came after the image had ended
    long long lastImageDataMs_ = 0;
    long long imageStartMs_ = 0;
    long long storeUntilMs_ = 0;
    int imagesReceived_ = 0;
    int imagesOk_ = 0;
    std::string lastImageSha_;
    long long lastImageLength_ = 0;
    long long lastImageMs_ = 0;
    std::string allImageMs_;  // first to last byte of every image, comma-separated
    bool lastImageOk_ = false;

    // Every byte of the current image, extras included, and how many of them from the start
    // equal the carried image at the same offset.
    long long imageReceived_ = 0;
    long long imagePrefix_ = 0;
    bool prefixIntact_ = true;
    long long lastImageReceived_ = 0;
    long long lastImagePrefix_ = 0;
    const char* compareImage_ = nullptr;
    long long compareSize_ = 0;
    bool stoppedReading_ = false;
    long long stoppedReadingAtMs_ = 0;  // since the epoch, to set beside the sender's times
    long long lastReportMs_ = 0;

    void compareWithImage(const char* data, std::size_t size);
public:
    bool mapCompareImage();
};

bool Emulator::mapCompareImage() {
    if (opt_.compare.empty())
        return true;
    const int fd = ::open(opt_.compare.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        logLine("cannot open " + opt_.compare);
        return false;
    }
    void* map = st.st_size > 0 ? ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0)
                               : MAP_FAILED;
    ::close(fd);
    if (map == MAP_FAILED) {
        logLine("cannot map " + opt_.compare);
        return false;
    }
    compareImage_ = static_cast<const char*>(map);
    compareSize_ = static_cast<long long>(st.st_size);
    return true;
}

void Emulator::compareWithImage(const char* data, std::size_t size) {
    if (compareImage_ && prefixIntact_) {
        const long long offset = imageReceived_;
        const std::size_t comparable =
            offset >= compareSize_ ? 0 : static_cast<std::size_t>(std::min<long long>(compareSize_ - offset, static_cast<long long>(size)));
        std::size_t same = 0;
        if (comparable > 0 && std::memcmp(data, compareImage_ + offset, comparable) == 0) {
            same = comparable;
        } else {
            while (same < comparable && data[same] == compareImage_[offset + same])
                ++same;
        }
        imagePrefix_ += static_cast<long long>(same);
        if (same < size)
            prefixIntact_ = false;
    }
    imageReceived_ += static_cast<long long>(size);
}

void Emulator::onIdleBytes(const char* data, std::size_t size) {
    idleBytes_ += static_cast<long long>(size);
    idleBuffer_.append(data, size);
    for (;;) {
        const auto head = idleBuffer_.find(envelopeHead);
        if (head == std::string::npos) {
            // Keep a tail that may be the start of a head split across reads.
            if (idleBuffer_.size() > envelopeHead.size()) {
                strayBytes_ += static_cast<long long>(idleBuffer_.size() - envelopeHead.size());
                idleBuffer_.erase(0, idleBuffer_.size() - envelopeHead.size());
            }
            return;
        }
        strayBytes_ += static_cast<long long>(head);
        const auto tail = idleBuffer_.find(envelopeTail, head + envelopeHead.size());
        if (tail == std::string::npos) {
            idleBuffer_.erase(0, head);
            return;
        }
        std::string command = idleBuffer_.substr(head + envelopeHead.size(), tail - head - envelopeHead.size());
        idleBuffer_.erase(0, tail + envelopeTail.size());
        onCommand(command);
        if (mode_ != Mode::Idle)
            return;
    }
}

void Emulator::onCommand(const std::string& command) {
    commands_.push_back(command);
    logLine("command \"" + command + "\"");
    if (commands_.size() == 1) {
        static const char reply[] = "@PJL ECHO ds2 ok\r\n";
        if (::write(fd_, reply, sizeof reply - 1) == static_cast<ssize_t>(sizeof reply - 1))
            ++replies_;
        else
            logLine(std::string("reply not sent: ") + std::strerror(errno));
    }
    writeReport();
    if (command == "udw.srec_download;") {
        if (opt_.refuseSwitch) {
            logLine("refusing to switch");
            return;
        }
        switchToFlashMode();
    }
}

// As a real printer does it: off the bus, new identity and product id, back on the bus.
void Emulator::switchToFlashMode() {
    setMode(Mode::Switching);
    closeNode();
    detach();
    writeAttribute(opt_.gadget + "/functions/printer.usb0/pnp_string", deviceId(true));
    writeAttribute(opt_.gadget + "/idProduct", opt_.flashProduct);
    writeAttribute(opt_.gadget + "/strings/0x409/product", "reflash");
    sleepMs(opt_.reattachMs);
    if (!attach() || !openNode(15000)) {
        setMode(Mode::Off);
        return;
    }
    ++attachments_;
    imageBytes_ = 0;
    imageReceived_ = 0;
    imagePrefix_ = 0;
    prefixIntact_ = true;
    setMode(Mode::Flash);
}

void Emulator::onImageBytes(const char* data, std::size_t size) {
    if (mode_ == Mode::Storing) {
        extraBytes_ += static_cast<long long>(size);
        return;
    }
    if (imageReceived_ == 0)
        imageStartMs_ = elapsedMs();
    compareWithImage(data, size);
    // Never take more than the image into the image, so that a longer stream shows as extra.
    std::size_t take = size;
    if (expectedLength_ && imageBytes_ + static_cast<long long>(size) > *expectedLength_)
        take = static_cast<std::size_t>(*expectedLength_ - imageBytes_);
    if (opt_.hash)
        hasher_.add(data, take);
    imageBytes_ += static_cast<long long>(take);
    extraBytes_ += static_cast<long long>(size - take);
    lastImageDataMs_ = elapsedMs();

    if (opt_.unplugAfterBytes && imageBytes_ >= *opt_.unplugAfterBytes) {
        logLine("pulled out after " + std::to_string(imageBytes_) + " image bytes");
        lastImageLength_ = imageBytes_;
        leaveBus(Mode::Unplugged);
        return;
    }
    if (expectedLength_ && imageBytes_ == *expectedLength_ && !opt_.endByIdle)
        finishImage("complete");
    else if (elapsedMs() - lastReportMs_ >= 250)
        writeReport();
}

void Emulator::finishImage(const char* why) {
    lastImageLength_ = imageBytes_;
    lastImageReceived_ = imageReceived_;
    lastImagePrefix_ = imagePrefix_;
    imageReceived_ = 0;
    imagePrefix_ = 0;
    prefixIntact_ = true;
    lastImageSha_ = opt_.hash ? hasher_.finish() : std::string();
    lastImageMs_ = lastImageDataMs_ - imageStartMs_;
    lastImageOk_ = expectedLength_ && lastImageLength_ == *expectedLength_ &&
                   (!opt_.hash || QByteArray::fromStdString(lastImageSha_) == expectedSha_);
    ++imagesReceived_;
    if (!allImageMs_.empty())
        allImageMs_ += ',';
    allImageMs_ += std::to_string(lastImageMs_);
    if (lastImageOk_)
        ++imagesOk_;
    logLine(std::string("image ") + why + ": " + std::to_string(lastImageReceived_) + " bytes received, " +
            std::to_string(lastImagePrefix_) + " of them a prefix of the image; " + std::to_string(lastImageLength_) + " bytes in " +
            std::to_string(lastImageMs_) + " ms, sha256 " + lastImageSha_ + (lastImageOk_ ? " (matches)" : " (differs)"));
    imageBytes_ = 0;
    if (opt_.sink) {
        writeReport();
        return;
    }
    storeUntilMs_ = elapsedMs() + opt_.storeMs;
    setMode(Mode::Storing);
}

void Emulator::leaveBus(Mode m) {
    closeNode();
    detach();
    setMode(m);
}

int Emulator::run() {
    serialForLog = opt_.serial;
    std::signal(SIGTERM, onStopSignal);
    std::signal(SIGINT, onStopSignal);
    expectedLength_ = opt_.expectLength;
    expectedSha_ = QByteArray::fromStdString(opt_.expectSha256).toLower();

    const bool flash = opt_.sink;
    if (!writeAttribute(opt_.gadget + "/functions/printer.usb0/pnp_string", deviceId(flash)))
        return 2;
    if (flash)
        writeAttribute(opt_.gadget + "/idProduct", opt_.flashProduct);
    if (!attach() || !openNode(15000))
        return 2;
    ++attachments_;
    setMode(flash ? Mode::Flash : Mode::Idle);

    std::vector<char> buffer(1 << 16);
    while (!stopRequested) {
        if (mode_ == Mode::Off || mode_ == Mode::Unplugged) {
            sleepMs(100);
            continue;
        }
        if (mode_ == Mode::Storing && elapsedMs() >= storeUntilMs_) {
            logLine("stored; switching off");
            leaveBus(Mode::Off);
            continue;
        }
        if (mode_ == Mode::Flash && opt_.stopReadingAfter && imageReceived_ >= *opt_.stopReadingAfter) {
            // A printer that stops taking data: nothing more is read, so the gadget's queue
            // fills and the host's transfers wait.
            if (!stoppedReading_) {
                stoppedReading_ = true;
                stoppedReadingAtMs_ = epochMs();
                logLine("stopped reading after " + std::to_string(imageReceived_) + " image bytes");
                writeReport();
            }
            sleepMs(50);
            continue;
        }
        pollfd p{fd_, POLLIN, 0};
        int r = ::poll(&p, 1, 50);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            logLine(std::string("poll: ") + std::strerror(errno));
            break;
        }
        if (r == 0 || !(p.revents & POLLIN)) {
            if (mode_ == Mode::Flash && imageReceived_ > 0 && elapsedMs() - lastImageDataMs_ >= opt_.imageIdleMs)
                finishImage("ended early");
            continue;
        }
        ssize_t n = ::read(fd_, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            logLine(std::string("read: ") + std::strerror(errno));
            sleepMs(50);
            continue;
        }
        if (n == 0)
            continue;
        if (mode_ == Mode::Idle)
            onIdleBytes(buffer.data(), static_cast<std::size_t>(n));
        else if (mode_ == Mode::Flash || mode_ == Mode::Storing)
            onImageBytes(buffer.data(), static_cast<std::size_t>(n));
    }
    writeReport();
    closeNode();
    return 0;
}

void Emulator::writeReport() {
    if (opt_.report.empty())
        return;
    std::string text;
    auto line = [&](const std::string& key, const std::string& value) { text += key + "=" + value + "\n"; };
    std::string commands;
    for (const auto& c : commands_)
        commands += (commands.empty() ? "" : "|") + c;
    line("serial", opt_.serial);
    line("mode", modeName(mode_));
    line("commands", commands);
    line("command_count", std::to_string(commands_.size()));
    line("idle_bytes", std::to_string(idleBytes_));
    line("stray_bytes", std::to_string(strayBytes_));
    line("replies", std::to_string(replies_));
    line("attachments", std::to_string(attachments_));
    line("images", std::to_string(imagesReceived_));
    line("images_ok", std::to_string(imagesOk_));
    line("image_bytes", std::to_string(lastImageLength_ ? lastImageLength_ : imageBytes_));
    line("image_sha256", lastImageSha_);
    line("image_ok", lastImageOk_ ? "1" : "0");
    line("image_ms", std::to_string(lastImageMs_));
    line("image_ms_all", allImageMs_);
    line("extra_bytes", std::to_string(extraBytes_));
    line("expected_bytes", expectedLength_ ? std::to_string(*expectedLength_) : "");
    line("image_received", std::to_string(imageReceived_ ? imageReceived_ : lastImageReceived_));
    line("image_prefix", std::to_string(imageReceived_ ? imagePrefix_ : lastImagePrefix_));
    line("image_in_progress", std::to_string(imageReceived_));
    line("stopped_reading", stoppedReading_ ? "1" : "0");
    line("stopped_reading_at_ms", std::to_string(stoppedReadingAtMs_));
    lastReportMs_ = elapsedMs();
    QSaveFile file(QString::fromStdString(opt_.report));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(text.data(), static_cast<qint64>(text.size()));
        file.commit();
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Device side of one emulated USB printer (configfs printer gadget).");
    parser.addHelpOption();
    const QList<QCommandLineOption> options{
        {"gadget", "configfs folder of the gadget", "dir"},
        {"udc", "device controller to attach to", "name"},
        {"node", "the gadget's character device", "path"},
        {"serial", "serial number", "text"},
        {"mfg", "manufacturer in idle mode", "text", "ORVANTIS"},
        {"mdl", "model in idle mode", "text", "KVA3303"},
        {"status", "status code (hexadecimal) at characters 16 and 17 of the S value", "hex", "00"},
        {"flash-product", "idProduct in flash mode", "id", "0xa4a9"},
        {"refuse-switch", "ignore the command that switches to flash mode"},
        {"unplug-after", "leave the bus after this many image bytes", "bytes"},
        {"reattach-ms", "time off the bus when switching", "ms", "500"},
        {"store-ms", "time spent storing the image before switching off", "ms", "1500"},
        {"image-idle-ms", "an image ends after this long without data", "ms", "3000"},
        {"sink", "start in flash mode and take image after image, never leaving the bus"},
        {"id-pad", "characters of padding after the device ID", "n", "2"},
        {"expect-length", "length of the carried image", "bytes"},
        {"expect-sha256", "SHA-256 of the carried image, hexadecimal", "hex"},
        {"no-hash", "only count the image's bytes (the throughput runs: hashing would be the bottleneck)"},
        {"report", "where to write the report", "file"},
        {"stop-reading-after", "stop taking data after this many image bytes", "bytes"},
        {"end-by-idle", "an image ends only after --image-idle-ms without data, not at the expected length"},
        {"compare", "the carried image, to check every received byte against", "file"},
    };
    parser.addOptions(options);
    parser.process(app);
    for (const char* required : {"gadget", "udc", "node", "serial"}) {
        if (!parser.isSet(required)) {
            std::fprintf(stderr, "vm_printer_emulator: --%s is required\n", required);
            return 2;
        }
    }
    Options opt;
    opt.gadget = parser.value("gadget").toStdString();
    opt.udc = parser.value("udc").toStdString();
    opt.node = parser.value("node").toStdString();
    opt.serial = parser.value("serial").toStdString();
    opt.manufacturer = parser.value("mfg").toStdString();
    opt.model = parser.value("mdl").toStdString();
    opt.statusCode = parser.value("status").toInt(nullptr, 16);
    opt.flashProduct = parser.value("flash-product").toStdString();
    opt.refuseSwitch = parser.isSet("refuse-switch");
    if (parser.isSet("unplug-after"))
        opt.unplugAfterBytes = parser.value("unplug-after").toLongLong();
    opt.reattachMs = parser.value("reattach-ms").toLongLong();
    opt.storeMs = parser.value("store-ms").toLongLong();
    opt.imageIdleMs = parser.value("image-idle-ms").toLongLong();
    opt.sink = parser.isSet("sink");
    opt.idPad = parser.value("id-pad").toInt();
    if (parser.isSet("expect-length"))
        opt.expectLength = parser.value("expect-length").toLongLong();
    opt.expectSha256 = parser.value("expect-sha256").toStdString();
    opt.hash = !parser.isSet("no-hash");
    opt.report = parser.value("report").toStdString();
    if (parser.isSet("stop-reading-after"))
        opt.stopReadingAfter = parser.value("stop-reading-after").toLongLong();
    opt.endByIdle = parser.isSet("end-by-idle");
    opt.compare = parser.value("compare").toStdString();
    Emulator emulator(std::move(opt));
    if (!emulator.mapCompareImage())
        return 2;
    return emulator.run();
}
