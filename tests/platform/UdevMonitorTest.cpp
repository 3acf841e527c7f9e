/*
 * Checks that daemonRuns looks for a control file in the folder it is given, and that an opened
 * monitor drains at once with nothing pending, then closes.
 */
#include "platform/UdevMonitor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

TEST(UdevMonitor, TakenOnlyWhereTheDaemonKeepsItsControlSocket)
{
    char pattern[] = "/tmp/fdu-udev-XXXXXX";
    const fs::path run = ::mkdtemp(pattern);
    EXPECT_FALSE(platform::UdevMonitor::daemonRuns(run.string()));
    // An empty file named control is enough.
    std::ofstream(run / "control") << "";
    EXPECT_TRUE(platform::UdevMonitor::daemonRuns(run.string()));
    EXPECT_FALSE(platform::UdevMonitor::daemonRuns("/nonexistent-run-udev"));
    fs::remove_all(run);
}

TEST(UdevMonitor, DrainingWithNothingPendingReturnsAtOnce)
{
    platform::UdevMonitor monitor;
    std::string why;
    if (!monitor.open(&why))
        GTEST_SKIP() << why;  // no netlink in this sandbox
    EXPECT_GE(monitor.fd(), 0);
    // The bound is half a second on the wall clock; after close, fd is -1 and drain reports
    // nothing.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(monitor.drain());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    monitor.close();
    EXPECT_EQ(monitor.fd(), -1);
    EXPECT_FALSE(monitor.drain());
}

}  // namespace
