// Feeds the uevent parser what a netlink socket of the kernel's group may hand the monitor: any
// datagram at all, and kernel messages ("ACTION@DEVPATH", then NUL-separated KEY=VALUE pairs)
// whose keys and values come from the input. The checks: arbitrary bytes never crash the parser
// and give fields without a zero byte; a message without a kernel header is refused; a kernel
// message gives back the action, device path, subsystem and node it carried, and an added or
// removed device is always a change of the device tree.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/UeventMonitor.h"

namespace {

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "uevent_fuzz: %s\n", what);
        std::abort();
    }
}

bool hasZero(const std::string& text)
{
    return text.find('\0') != std::string::npos;
}

// A kernel string: no zero byte inside, and for a key no '=' either.
std::string kernelText(FuzzedDataProvider& input, bool key)
{
    std::string text = input.ConsumeRandomLengthString(64);
    std::string clean;
    for (char c : text)
        if (c != '\0' && !(key && c == '='))
            clean += c;
    return clean;
}

void anyDatagram(std::string_view message)
{
    const auto event = platform::parseUevent(message);
    const std::string_view header = message.substr(0, message.find('\0'));
    const std::size_t at = header.find('@');
    check(event.has_value() == (at != std::string_view::npos && at != 0),
          "a message was taken or refused against its header");
    if (!event)
        return;
    check(!hasZero(event->action) && !hasZero(event->devPath) && !hasZero(event->subsystem) &&
              !hasZero(event->devName),
          "a field holds a zero byte");
    (void)platform::changesDeviceTree(*event);
}

// A message as the kernel composes it: the header, then ACTION, DEVPATH and SUBSYSTEM, then the
// device's own variables (DEVNAME among them when it has a node), each ended by a zero byte.
void kernelMessage(FuzzedDataProvider& input)
{
    static const char* const kActions[] = {"add", "remove", "change", "move", "online", "offline", "bind", "unbind"};
    static const char* const kOwnKeys[] = {"ACTION", "DEVPATH", "SUBSYSTEM", "SEQNUM", "DEVNAME"};
    const std::string action = kActions[input.ConsumeIntegralInRange<std::size_t>(0, 7)];
    std::string devPath = "/devices/" + kernelText(input, false);
    const std::string subsystem = kernelText(input, false);
    const bool withNode = input.ConsumeBool();
    const std::string devName = withNode ? kernelText(input, false) : std::string();

    std::string message = action + "@" + devPath + '\0';
    message += "ACTION=" + action + '\0';
    message += "DEVPATH=" + devPath + '\0';
    message += "SUBSYSTEM=" + subsystem + '\0';
    const int variables = input.ConsumeIntegralInRange<int>(0, 8);
    for (int i = 0; i < variables; ++i) {
        std::string key = kernelText(input, true);
        bool own = key.empty();
        for (const char* k : kOwnKeys)
            own = own || key == k;
        if (own)
            key = "X" + key;  // the kernel adds each of its own keys once
        message += key + "=" + kernelText(input, false) + '\0';
    }
    if (withNode)
        message += "DEVNAME=" + devName + '\0';
    message += "SEQNUM=" + std::to_string(input.ConsumeIntegral<std::uint32_t>()) + '\0';

    const auto event = platform::parseUevent(message);
    check(event.has_value(), "a kernel message was refused");
    check(event->action == action && event->devPath == devPath && event->subsystem == subsystem &&
              event->devName == devName,
          "a kernel message was read wrongly");
    if (action == "add" || action == "remove")
        check(platform::changesDeviceTree(*event), "a device that came or went was no change of the tree");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    anyDatagram(std::string_view(reinterpret_cast<const char*>(data), size));
    FuzzedDataProvider input(data, size);
    kernelMessage(input);
    return 0;
}
