// Sends the carried image to one sink twice over, through our transfer and through
// `dd bs=81920`, and compares the throughputs. Both writers open the sink in the same way
// (write-only, blocking), so the only difference is the writer. Two sinks, both far faster than
// a printer (USB 2.0 tops out near 53 MB/s), so that any cost of our own shows:
//   - a FIFO drained by `cat` into /dev/null;
//   - a file on tmpfs (/dev/shm), emptied before each run.
// A third sink drains the FIFO no faster than a printer on USB 2.0 high speed takes data, which
// says whether our transfer would ever be the bottleneck in the field.
// Prints, each ratio the median of several alternating runs:
//   transfer_vs_dd <throughput ours / throughput dd, FIFO sink>
//   transfer_vs_dd_tmpfs <the same, tmpfs file sink>
//   transfer_vs_dd_usb2 <the same, FIFO drained at 53 MB/s>
//   peak_rss_mb <peak resident memory of this process, MB>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "firmware/Transfer.h"
#include "platform/Device.h"
#include "platform/Resource.h"
#include "platform/Text.h"
#include "platform/usblp/UsblpBus.h"

extern char** environ;

namespace {

constexpr int kRuns = 7;  // alternating runs per fast sink; the median counts
constexpr int kPacedRuns = 3;
constexpr double kUsb2BytesPerSecond = 53e6;

// A sink reached through a plain file descriptor: what a printer node is to the kernel driver.
class FileDevice final : public platform::Device {
public:
    explicit FileDevice(int fd) : fd_(fd) {}
    ~FileDevice() override { ::close(fd_); }

    platform::IoResult writeSome(const std::uint8_t* data, std::size_t size) override
    {
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0)
            return platform::usblp::fromErrno(errno);
        platform::IoResult done;
        done.bytes = static_cast<std::size_t>(n);
        return done;
    }
    platform::IoResult readSome(std::uint8_t*, std::size_t) override { return platform::usblp::fromErrno(EBADF); }
    platform::IoResult deviceId(std::uint8_t*, std::size_t) override { return platform::usblp::fromErrno(ENOTTY); }

private:
    int fd_;
};

class FileBus final : public platform::DeviceBus {
public:
    std::vector<std::u16string> printerPaths() override { return {}; }
    std::unique_ptr<platform::Device> open(std::u16string_view path, platform::OpenMode,
                                           platform::IoResult* error) override
    {
        const int fd = ::open(platform::toUtf8(path).c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) {
            if (error)
                *error = platform::usblp::fromErrno(errno);
            return nullptr;
        }
        return std::make_unique<FileDevice>(fd);
    }
};

pid_t spawn(std::vector<std::string> args, const char* stdoutPath, int stdoutFd = -1)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    else if (stdoutPath)
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdoutPath, O_WRONLY, 0);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(rc));
        std::exit(1);
    }
    return pid;
}

bool waitOk(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A reader that takes what the FIFO offers at no more than bytesPerSecond, like a printer.
pid_t startPacedReader(const std::string& fifo, double bytesPerSecond)
{
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    const int fd = ::open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
    static char buffer[65536];
    // The link's clock starts with the first byte: a writer that starts late gets no credit.
    std::chrono::steady_clock::time_point start;
    double total = 0;
    for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ::_exit(1);
        if (total == 0)
            start = std::chrono::steady_clock::now();
        total += static_cast<double>(n);
        std::this_thread::sleep_until(start + std::chrono::duration<double>(total / bytesPerSecond));
    }
    ::_exit(fd >= 0 ? 0 : 1);
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

long peakRssKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

struct Timings {
    std::vector<double> ours, dd;
    double ratio() const { return median(dd) / median(ours); }  // throughput ours / throughput dd
};

}  // namespace

int main()
{
    const platform::Module* module = platform::ownModule();
    const std::size_t imageSize =
        platform::sizeofResource(module, platform::findResource(module, firmware::kImageResourceId));
    struct stat fileInfo {};
    if (imageSize == 0 || ::stat(CARRIED_IMAGE_FILE, &fileInfo) != 0 ||
        static_cast<std::size_t>(fileInfo.st_size) != imageSize) {
        std::fprintf(stderr, "the carried image (%zu bytes) and %s differ\n", imageSize, CARRIED_IMAGE_FILE);
        return 1;
    }

    char fifoDir[] = "/tmp/fdu-bench-XXXXXX";
    char shmDir[] = "/dev/shm/fdu-bench-XXXXXX";
    if (::mkdtemp(fifoDir) == nullptr || ::mkdtemp(shmDir) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string fifo = std::string(fifoDir) + "/sink";
    const std::string file = std::string(shmDir) + "/sink";
    if (::mkfifo(fifo.c_str(), 0600) != 0) {
        std::perror("mkfifo");
        return 1;
    }

    FileBus bus;
    platform::setDeviceBus(&bus);
    bool failed = false;
    auto ours = [&](const std::string& sink) {
        const std::u16string path = platform::fromUtf8(sink);
        return firmware::copyCarriedImageToDevice(path.c_str(), [&](const firmware::TransferMessage& m) {
            std::fprintf(stderr, "transfer: %s\n", m.key ? m.key : m.description.c_str());
            failed = true;
        }) == 1;
    };
    auto dd = [&](const std::string& sink) {
        return waitOk(spawn({"dd", "if=" CARRIED_IMAGE_FILE, "of=" + sink, "bs=81920", "status=none"}, nullptr));
    };
    auto emptyFile = [&] {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
        return fd >= 0;
    };

    // One untimed run that counts what arrives through the FIFO; it also brings the image file
    // into the page cache for dd.
    {
        int counted[2];
        if (::pipe(counted) != 0)
            return 1;
        const pid_t reader = spawn({"wc", "-c", fifo}, nullptr, counted[1]);
        ::close(counted[1]);
        const bool sent = ours(fifo);
        char text[64] = {};
        const ssize_t n = ::read(counted[0], text, sizeof text - 1);
        ::close(counted[0]);
        waitOk(reader);
        if (!sent || n <= 0 || std::strtoull(text, nullptr, 10) != imageSize) {
            std::fprintf(stderr, "the sink did not receive %zu bytes (%s)\n", imageSize, text);
            return 1;
        }
    }

    Timings viaFifo, viaFile, viaUsb2;
    for (int run = 0; run < kRuns && !failed; ++run) {
        // The reader is started before the clock: both writers find it waiting.
        pid_t reader = spawn({"cat", fifo}, "/dev/null");
        auto start = std::chrono::steady_clock::now();
        failed |= !ours(fifo);
        viaFifo.ours.push_back(secondsSince(start));
        failed |= !waitOk(reader);

        reader = spawn({"cat", fifo}, "/dev/null");
        start = std::chrono::steady_clock::now();
        failed |= !dd(fifo);
        viaFifo.dd.push_back(secondsSince(start));
        failed |= !waitOk(reader);

        failed |= !emptyFile();
        start = std::chrono::steady_clock::now();
        failed |= !ours(file);
        viaFile.ours.push_back(secondsSince(start));
        failed |= static_cast<std::size_t>(::stat(file.c_str(), &fileInfo) == 0 ? fileInfo.st_size : 0) != imageSize;

        failed |= !emptyFile();
        start = std::chrono::steady_clock::now();
        failed |= !dd(file);
        viaFile.dd.push_back(secondsSince(start));
    }
    for (int run = 0; run < kPacedRuns && !failed; ++run) {
        pid_t reader = startPacedReader(fifo, kUsb2BytesPerSecond);
        auto start = std::chrono::steady_clock::now();
        failed |= !ours(fifo);
        failed |= !waitOk(reader);  // the last bytes are taken only when the reader has them
        viaUsb2.ours.push_back(secondsSince(start));

        reader = startPacedReader(fifo, kUsb2BytesPerSecond);
        start = std::chrono::steady_clock::now();
        failed |= !dd(fifo);
        failed |= !waitOk(reader);
        viaUsb2.dd.push_back(secondsSince(start));
    }
    ::unlink(fifo.c_str());
    ::unlink(file.c_str());
    ::rmdir(fifoDir);
    ::rmdir(shmDir);
    platform::setDeviceBus(nullptr);
    if (failed) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }

    const double mb = static_cast<double>(imageSize) / 1e6;
    std::printf("image_mb %.1f\n", mb);
    std::printf("fifo_ours_ms %.1f fifo_dd_ms %.1f\n", median(viaFifo.ours) * 1e3, median(viaFifo.dd) * 1e3);
    std::printf("tmpfs_ours_ms %.1f tmpfs_dd_ms %.1f\n", median(viaFile.ours) * 1e3, median(viaFile.dd) * 1e3);
    std::printf("usb2_ours_ms %.1f usb2_dd_ms %.1f\n", median(viaUsb2.ours) * 1e3, median(viaUsb2.dd) * 1e3);
    std::printf("transfer_vs_dd %.3f\n", viaFifo.ratio());
    std::printf("transfer_vs_dd_tmpfs %.3f\n", viaFile.ratio());
    std::printf("transfer_vs_dd_usb2 %.3f\n", viaUsb2.ratio());
    std::printf("peak_rss_mb %.1f\n", static_cast<double>(peakRssKb()) * 1024.0 / 1e6);
    std::printf("peak_rss_goal_mb %.1f\n", 2 * mb + 64);
    return 0;
}
