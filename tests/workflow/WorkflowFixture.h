#pragma once
// A main window on simulated printers and a virtual clock: a whole update run takes
// milliseconds, every message is answered "OK" at once and recorded.

#include <gtest/gtest.h>

#include <QApplication>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <vector>

#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Resource.h"
#include "platform/sim/SimulatedBus.h"
#include "ui/Form1.h"

struct ShownMessage {
    std::int32_t type = 0;
    QString text;
    std::int32_t total = 0;
    std::int32_t updated = 0;

    bool operator==(const ShownMessage&) const = default;
};
void PrintTo(const ShownMessage& message, std::ostream* out);

struct RowChange {
    int row = 0;
    QString text;
};

// Hands the printers to the window in reverse order once asked to, so that printers can come
// back in flash mode in the opposite order to the one they had in idle mode.
class ReorderingBus final : public platform::DeviceBus {
public:
    explicit ReorderingBus(platform::DeviceBus& inner) : inner_(inner) {}
    std::atomic<bool> reversed{false};
    // Pretends the bus cannot tell which port a device is on.
    std::atomic<bool> portsUnknown{false};
    // Runs at the start of every enumeration.
    std::function<void()> onEnumerate;
    // Runs before every open, on the thread that opens (a worker's, during the jobs).
    std::function<void(platform::OpenMode mode)> onOpen;
    // Printers present but held by another program or closed to the user.
    std::vector<platform::UnusablePrinter> unusable;
    std::vector<platform::UnusablePrinter> unusablePrinters() override { return unusable; }

    std::vector<std::u16string> printerPaths() override;
    std::unique_ptr<platform::Device> open(std::u16string_view path, platform::OpenMode mode,
                                           platform::IoResult* error) override;
    std::u16string physicalPort(std::u16string_view path) override;

private:
    platform::DeviceBus& inner_;
};

class WorkflowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A printer of this build's product, attached now.
    int plugPrinter(const std::string& serial,
                    const std::function<void(platform::sim::PrinterConfig&)>& change = {});
    // Creates the window and runs its start-up sequence, as its first showing would.
    Form1& startWindow();
    // What the system does when the device tree changes.
    void notifyDeviceChange(int notices = 1);
    void tick(int entry);
    void pressStart();

    QString text(const char* key) const;
    // The dialog that ends a run: "key" with its totals.
    ShownMessage runResult(const char* key, std::int32_t total, std::int32_t updated) const;
    // Every text row r showed, in order, from its first line on.
    std::vector<QString> historyOfRow(int row) const;
    QStringList rosterEntries() const;
    QStringList rowTexts() const;

    // Runs on the UI thread each time a row's status text changes.
    std::function<void(const RowChange&)> onRowChange;

    platform::VirtualClock clock;
    std::unique_ptr<platform::sim::SimulatedBus> bus;
    std::unique_ptr<ReorderingBus> reorderingBus;
    std::vector<std::uint8_t> image;
    platform::ResourcesForTesting resources;
    std::vector<ShownMessage> messages;
    std::vector<QString> errorBoxes;
    std::vector<RowChange> rowChanges;
    std::unique_ptr<Form1> form;
};
