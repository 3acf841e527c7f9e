// fdu-demo: the utility's window on simulated printers. Two printers of the product are plugged
// in at start, a third arrives a few seconds later, and one of another product never shows in
// the list. The clock runs ten times faster than the wall clock, so the run's waits take
// seconds. FDU_DEMO_SCENARIO picks what goes wrong, if anything; FDU_DEMO_AUTORUN=1 runs the
// demo without a person (see Autorun.h), saving pictures to FDU_DEMO_SCREENSHOTS.

#include <QCoreApplication>
#include <QString>

#include <cstdio>

#include "Autorun.h"
#include "DemoScenario.h"
#include "FastClock.h"
#include "platform/Clock.h"
#include "platform/sim/SimulatedBus.h"
#include "ui/Form1.h"
#include "workflow/DeviceChangeNotices.h"

namespace {

constexpr std::uint32_t kSpeedUp = 10;
constexpr std::uint32_t kThirdPrinterAfterWallMs = 4000;
constexpr int kSupportedPrinters = 3;
// How often the simulated bus is asked whether printers came or went.
constexpr int kPollMs = 100;
char programName[] = "fdu-demo";

}  // namespace

int main(int argc, char** argv)
{
    const QString scenario = qEnvironmentVariableIsEmpty("FDU_DEMO_SCENARIO")
                                 ? demoScenarios().front().name
                                 : qEnvironmentVariable("FDU_DEMO_SCENARIO");
    bool autorun = qEnvironmentVariableIntValue("FDU_DEMO_AUTORUN") != 0;
    // With no display to open a window on, Qt would give up at once: run by itself offscreen.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        autorun = true;
        std::printf("fdu-demo: no display; running by itself offscreen\n");
    }

    static FastClock clock(kSpeedUp);
    platform::setClock(&clock);
    static platform::sim::SimulatedBus bus;
    platform::setDeviceBus(&bus);
    if (!plugDemoPrinters(bus, scenario, clock.fromWallMs(kThirdPrinterAfterWallMs))) {
        std::fprintf(stderr, "fdu-demo: unknown FDU_DEMO_SCENARIO \"%s\"; known scenarios:\n",
                     scenario.toUtf8().constData());
        for (const DemoScenario& s : demoScenarios())
            std::fprintf(stderr, "  %-16s %s\n", s.name.toUtf8().constData(), s.description.toUtf8().constData());
        return 2;
    }
    for (const DemoScenario& s : demoScenarios())
        if (s.name == scenario)
            std::printf("fdu-demo: scenario %s: %s\n", s.name.toUtf8().constData(), s.description.toUtf8().constData());
    std::fflush(stdout);
    // What is on the bus now is the starting point; later changes become notices.
    bus.pollChanges();

    // Arguments are ignored, Qt's own included (-reverse, -style, -stylesheet would mirror or
    // restyle the window): Qt sees the program's name alone.
    int qtArgc = 1;
    char* qtArgv[] = {argc > 0 ? argv[0] : programName, nullptr};
    return runMainWindow(qtArgc, qtArgv, [autorun](Form1& window) {
        auto* notices = new PolledNotices(&window, [] { return bus.pollChanges(); }, kPollMs);
        notices->start();
        if (autorun) {
            const QString dir = qEnvironmentVariableIsEmpty("FDU_DEMO_SCREENSHOTS")
                                    ? QCoreApplication::applicationDirPath()
                                    : qEnvironmentVariable("FDU_DEMO_SCREENSHOTS");
            startAutorun(window, dir, kSupportedPrinters);
        }
    });
}
