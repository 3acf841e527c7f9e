// Small host-side steps against the kernel printer driver, for the guest's first end-to-end
// check and the throughput comparison. Each subcommand is one step a scenario script runs:
//   id NODE                       prints the IEEE-1284 device ID read with the driver's ioctl
//   send NODE COMMAND             writes one command in its print-job envelope
//   ask NODE COMMAND WAIT_MS      the same, then prints what the printer answers within WAIT_MS
//                                 on the same open (the driver drops what its pending read has
//                                 taken when the node is closed)
//   reply NODE WAIT_MS            prints what the printer sends within WAIT_MS
//   write FILE NODE [BLOCK]       writes FILE with blocking writes of BLOCK bytes (81,920), as
//                                 dd does; prints bytes and MB/s
//   hold NODE SECONDS             keeps NODE open, as another program holding the printer would
// Nothing here uses our own device layer, so a fault found here is the kernel's or the
// emulator's, not ours.

#include <linux/ioctl.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// No uapi header ships the driver's device-ID request.
constexpr unsigned long deviceIdRequest(unsigned len) { return _IOC(_IOC_READ, 'P', 1, len); }

int fail(const std::string& what) {
    std::fprintf(stderr, "vm_usblp_check: %s: %s\n", what.c_str(), std::strerror(errno));
    return 1;
}

int printDeviceId(const char* node) {
    int fd = ::open(node, O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return fail(std::string("open ") + node);
    std::vector<unsigned char> buffer(1024, 0);
    if (::ioctl(fd, deviceIdRequest(static_cast<unsigned>(buffer.size())), buffer.data()) < 0) {
        int r = fail("device ID ioctl");
        ::close(fd);
        return r;
    }
    ::close(fd);
    // The standard prefix counts itself.
    std::size_t length = (std::size_t(buffer[0]) << 8) | buffer[1];
    if (length < 2 || length > buffer.size()) {
        std::fprintf(stderr, "vm_usblp_check: absurd device ID length %zu\n", length);
        return 1;
    }
    std::fwrite(buffer.data() + 2, 1, length - 2, stdout);
    std::fputc('\n', stdout);
    return 0;
}

// Collects what the printer sends on fd within waitMs and prints it as one line.
void printReply(int fd, int waitMs) {
    std::string reply;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (std::chrono::steady_clock::now() < deadline) {
        // The driver's read blocks for ever when the printer sends nothing.
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0 || !(p.revents & POLLIN))
            continue;
        char buffer[1024];
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        reply.append(buffer, static_cast<std::size_t>(n));
    }
    while (!reply.empty() && (reply.back() == '\n' || reply.back() == '\r'))
        reply.pop_back();
    std::printf("%s\n", reply.c_str());
}

// Writes one command in its envelope; with a wait, prints the reply read on the same open.
int sendCommand(const char* node, const std::string& command, int replyWaitMs) {
    std::string envelope = std::string("\x1b%-12345X@PJL ENTER LANGUAGE=PCL3GUI\n\x1b" "E\x1b%P") + command +
                           "exit;\x1b" "E\x1b%-12345X";
    int fd = ::open(node, O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return fail(std::string("open ") + node);
    ssize_t n = ::write(fd, envelope.data(), envelope.size());
    if (n != static_cast<ssize_t>(envelope.size())) {
        int r = fail("write envelope");
        ::close(fd);
        return r;
    }
    std::printf("%zd\n", n);
    if (replyWaitMs > 0)
        printReply(fd, replyWaitMs);
    ::close(fd);
    return 0;
}

int readReply(const char* node, int waitMs) {
    int fd = ::open(node, O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return fail(std::string("open ") + node);
    printReply(fd, waitMs);
    ::close(fd);
    return 0;
}

int writeFile(const char* file, const char* node, std::size_t block) {
    int in = ::open(file, O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return fail(std::string("open ") + file);
    std::vector<char> data;
    {
        std::vector<char> chunk(1 << 20);
        ssize_t n;
        while ((n = ::read(in, chunk.data(), chunk.size())) > 0)
            data.insert(data.end(), chunk.data(), chunk.data() + n);
        ::close(in);
    }
    int fd = ::open(node, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return fail(std::string("open ") + node);
    const auto start = std::chrono::steady_clock::now();
    std::size_t done = 0;
    while (done < data.size()) {
        std::size_t size = std::min(block, data.size() - done);
        ssize_t n = ::write(fd, data.data() + done, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            int r = fail("write");
            ::close(fd);
            return r;
        }
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("bytes=%zu seconds=%.3f mb_per_s=%.2f\n", done, seconds, done / seconds / 1e6);
    return 0;
}

int hold(const char* node, int seconds) {
    int fd = ::open(node, O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return fail(std::string("open ") + node);
    std::printf("holding %s\n", node);
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    ::close(fd);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string sub = argc > 1 ? argv[1] : "";
    if (sub == "id" && argc == 3)
        return printDeviceId(argv[2]);
    if (sub == "send" && argc == 4)
        return sendCommand(argv[2], argv[3], 0);
    if (sub == "ask" && argc == 5)
        return sendCommand(argv[2], argv[3], std::atoi(argv[4]));
    if (sub == "reply" && argc == 4)
        return readReply(argv[2], std::atoi(argv[3]));
    if (sub == "write" && (argc == 4 || argc == 5))
        return writeFile(argv[2], argv[3], argc == 5 ? std::strtoul(argv[4], nullptr, 10) : 81920);
    if (sub == "hold" && argc == 4)
        return hold(argv[2], std::atoi(argv[3]));
    std::fprintf(stderr,
                 "usage: vm_usblp_check id NODE | send NODE COMMAND | ask NODE COMMAND WAIT_MS |\n"
                 "       reply NODE WAIT_MS |\n"
                 "       write FILE NODE [BLOCK] | hold NODE SECONDS\n");
    return 2;
}
