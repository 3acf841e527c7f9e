/*
 * Sets up the demo's simulated printers. demoScenarios names the scenarios. plugDemoPrinters first
 * checks the requested name against that list. It then builds three supported printers numbered 0
 * to 2, gives printer 1 the chosen fault, and plugs them in along with one printer of another
 * model.
 */
#include "DemoScenario.h"

#include "platform/sim/SimulatedBus.h"

namespace {

// The printer that carries the scenario's fault.
constexpr int kFaultyPrinter = 1;

platform::sim::PrinterConfig demoPrinter(int number)
{
    platform::sim::PrinterConfig printer;
    // Number 2 gives "VNB8" + "3302" + "K", that is VNB83302K.
    printer.serial = "VNB8" + std::to_string(3300 + number) + "K";
    printer.comeBackDelayMs = 2000;
    // Storing takes about half a minute on the demo's clock, a few seconds on the wall.
    printer.storeTimeMs = 25000 + 5000 * static_cast<std::uint32_t>(number);
    return printer;
}

}  // namespace

QList<DemoScenario> demoScenarios()
{
    return {
        {QStringLiteral("all-good"), QStringLiteral("every printer switches, takes the image and stores it")},
        {QStringLiteral("no-switch"), QStringLiteral("the second printer takes the commands but stays in idle mode")},
        {QStringLiteral("unplug-transfer"), QStringLiteral("the second printer is unplugged while its image goes out")},
        {QStringLiteral("never-stores"), QStringLiteral("the second printer never finishes storing (gives up after 180 s)")},
        {QStringLiteral("never-returns"), QStringLiteral("the second printer leaves idle mode and never comes back")},
    };
}

bool plugDemoPrinters(platform::sim::SimulatedBus& bus, const QString& scenario, std::uint32_t thirdPrinterDelayMs)
{
    bool known = false;
    for (const DemoScenario& s : demoScenarios())
        known = known || s.name == scenario;
    if (!known)
        return false;

    platform::sim::PrinterConfig printers[3] = {demoPrinter(0), demoPrinter(1), demoPrinter(2)};
    platform::sim::PrinterConfig& faulty = printers[kFaultyPrinter];
    // "all-good" matches no branch, so all three printers stay fault-free.
    if (scenario == QLatin1String("no-switch"))
        faulty.neverSwitches = true;
    else if (scenario == QLatin1String("unplug-transfer"))
        faulty.dropAfterImageBytes = 20'000'000;
    else if (scenario == QLatin1String("never-stores"))
        faulty.staysInFlashMode = true;
    else if (scenario == QLatin1String("never-returns"))
        faulty.neverComesBack = true;

    bus.plug(printers[0]);
    bus.plug(printers[1]);
    // Only the third printer is delayed, by thirdPrinterDelayMs on the clock.
    bus.plug(printers[2], thirdPrinterDelayMs);

    // Another product of the same maker: it is on the bus but never in the list.
    platform::sim::PrinterConfig other;
    // Apart from its model and serial, this printer keeps every default of PrinterConfig.
    other.model = "KVA2210";
    other.serial = "VNC7100200Q";
    bus.plug(other);
    return true;
}
