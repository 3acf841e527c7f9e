#pragma once
// The simulated printers of the demo, chosen by the FDU_DEMO_SCENARIO environment variable.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace platform::sim {
class SimulatedBus;
}

struct DemoScenario {
    QString name;
    QString description;
};

// Every scenario the demo knows, the default first.
QList<DemoScenario> demoScenarios();

// Plugs the scenario's printers into bus: two supported printers at once, a third that appears
// thirdPrinterDelayMs (clock time) later, and one of another product that never shows in the
// list. Returns false, plugging nothing, for an unknown name.
bool plugDemoPrinters(platform::sim::SimulatedBus& bus, const QString& scenario, std::uint32_t thirdPrinterDelayMs);
