// fdu: the firmware download utility on real printers, through the kernel's printer driver where
// it holds them and through usbfs where nothing does.
// It takes no options: one build serves one product, and the window is all there is.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/Device.h"
#include "platform/UdevMonitor.h"
#include "platform/usbfs/UsbPrinterBus.h"
#include "ui/Form1.h"
#include "workflow/DeviceChangeNotices.h"

namespace {
char programName[] = "fdu";
}  // namespace

int main(int argc, char** argv)
{
    static platform::UsbPrinterBus printers;
    platform::setDeviceBus(&printers);

    // The program takes no arguments, Qt's own included: -reverse, -style or -stylesheet
    // would mirror or restyle the window. Qt sees the program's name alone.
    int qtArgc = 1;
    char* qtArgv[] = {argc > 0 ? argv[0] : programName, nullptr};
    return runMainWindow(qtArgc, qtArgv, [](Form1& window) {
        auto* uevents = new UeventNotices(&window);
        std::string why;
        // Where udev runs, its events come after its rules, which give the user access to a
        // printer that has just been plugged in; the kernel's own come before them.
        if (platform::UdevMonitor::daemonRuns()) {
            auto udev = std::make_shared<platform::UdevMonitor>();
            if (udev->open(&why)) {
                uevents->startFrom(udev->fd(), [udev] { return udev->drain(); });
                return;
            }
            std::fprintf(stderr, "fdu: %s; taking the kernel's device-change notices instead\n", why.c_str());
        }
        if (uevents->start(&why))
            return;
        // Without the kernel's uevents (a sandbox without netlink) the printer nodes are
        // looked at every two seconds instead.
        std::fprintf(stderr, "fdu: no device-change notices from the kernel (%s); watching the printers instead\n",
                     why.c_str());
        delete uevents;
        auto* polled = new PolledNotices(
            &window,
            [last = platform::deviceBus().printerPaths()]() mutable {
                std::vector<std::u16string> now = platform::deviceBus().printerPaths();
                const bool changed = now != last;
                last = std::move(now);
                return changed;
            },
            2000);
        polled->start();
    });
}
