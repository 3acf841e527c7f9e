/*
 * Tests parseUevent on NUL-separated kernel messages and which header and subsystem pairs
 * changesDeviceTree counts as a tree change. Also tests that UeventMonitor either opens with a
 * descriptor or says why not.
 */
#include "platform/UeventMonitor.h"

#include <gtest/gtest.h>

#include <string>

using platform::parseUevent;

namespace {

// Ends every part with a zero byte, the last one included, as in a complete kernel datagram.
std::string message(std::initializer_list<const char*> parts)
{
    std::string bytes;
    for (const char* part : parts) {
        bytes += part;
        bytes += '\0';
    }
    return bytes;
}

TEST(UeventParser, ReadsKernelMessages)
{
    const auto add = parseUevent(message({"add@/devices/pci0000:00/usb1/1-1/1-1:1.0/usbmisc/lp0", "ACTION=add",
                                          "DEVPATH=/devices/pci0000:00/usb1/1-1/1-1:1.0/usbmisc/lp0",
                                          "SUBSYSTEM=usbmisc", "MAJOR=180", "MINOR=0", "DEVNAME=usb/lp0",
                                          "SEQNUM=1234"}));
    ASSERT_TRUE(add);
    EXPECT_EQ(add->action, "add");
    EXPECT_EQ(add->subsystem, "usbmisc");
    EXPECT_EQ(add->devName, "usb/lp0");
    EXPECT_EQ(add->devPath, "/devices/pci0000:00/usb1/1-1/1-1:1.0/usbmisc/lp0");
    EXPECT_TRUE(changesDeviceTree(*add));

    // Add and remove count for both subsystems tried; change counts for usb but not for
    // power_supply; bind does not count.
    const struct {
        const char* header;
        const char* subsystem;
        bool counts;
    } cases[] = {
        {"remove@/devices/x", "usbmisc", true},
        {"add@/devices/x", "input", true},  // any device, as the system's own notice
        {"change@/devices/x", "usb", true},
        {"change@/devices/x", "power_supply", false},  // a battery's periodic report
        {"bind@/devices/x", "usb", false},
    };
    for (const auto& c : cases) {
        const std::string subsystem = std::string("SUBSYSTEM=") + c.subsystem;
        const auto event = parseUevent(message({c.header, subsystem.c_str()}));
        ASSERT_TRUE(event);
        EXPECT_EQ(changesDeviceTree(*event), c.counts) << c.header << " " << c.subsystem;
    }

    // Cut short without its last terminator, as a truncated datagram would be.
    const auto cut = parseUevent(std::string("remove@/devices/y\0ACTION=remove\0SUBSYS", 38));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->action, "remove");
    EXPECT_TRUE(cut->subsystem.empty());
}

TEST(UeventParser, RejectsWhatIsNoKernelMessage)
{
    // The first field here holds no '@'; an empty message and one with nothing before the '@' are
    // refused too.
    EXPECT_FALSE(parseUevent(std::string("libudev\0\xfe\xed\xca\xfe", 12)));
    EXPECT_FALSE(parseUevent(""));
    EXPECT_FALSE(parseUevent(message({"@/devices/x"})));
}

TEST(UeventMonitor, OpensOrSaysWhyNot)
{
    platform::UeventMonitor monitor;
    std::string error;
    // Either branch must hold: an open gives a descriptor, a failure gives a reason and leaves fd
    // at -1.
    if (monitor.open(&error)) {
        EXPECT_GE(monitor.fd(), 0);
        monitor.drain();  // whatever is pending, it must not block
    } else {
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(monitor.fd(), -1);
        EXPECT_FALSE(monitor.drain());
    }
    monitor.close();
    EXPECT_FALSE(monitor.isOpen());
}

}  // namespace
