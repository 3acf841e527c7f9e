// Measures two figures of whole update runs on simulated printers and the real clock:
//   wait_cpu_ratio  the process's CPU seconds over wall seconds during a run whose printer
//                   takes 20 s to store (the run waits; it must not spin)
//   run_vs_floor    the wall time of a run of three printers that switch and store at once,
//                   over the pauses and waits such a run cannot avoid
// The image is a small one, so that the figures are about waiting, not about copying bytes.

#include <QAbstractItemModel>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "AutoAnswer.h"
#include "platform/Clock.h"
#include "platform/ErrorBox.h"
#include "platform/Resource.h"
#include "platform/sim/SimulatedBus.h"
#include "printer_link/PrinterLink.h"
#include "ui/Form1.h"
#include "ui/UI_Message.h"
#include "workflow/UpdateRun.h"

namespace {

// What one switch to flash mode costs at least (Lib_SendFlashCommand): a 200 ms pause after
// each of the two writes, and the reply read that ends 500 ms after the last byte of the reply.
constexpr double kSwitchFloorSeconds = 0.2 + 0.5 + 0.2;

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double wallSeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

struct RunFigures {
    double wall = 0;
    double cpu = 0;
    int updated = -1;
};

RunFigures runOnce(const std::vector<platform::sim::PrinterConfig>& printers)
{
    std::memset(&gFDUPrinterInfo, 0, sizeof gFDUPrinterInfo);
    platform::sim::SimulatedBus bus;
    platform::setDeviceBus(&bus);
    for (const auto& printer : printers)
        bus.plug(printer);

    RunFigures figures;
    answerMessagesAutomatically([&](const UI_MessageInfo& info, UI_Message&) {
        if (info.MsgType == 3)
            figures.updated = info.UpdatedPrinters;
    });

    Form1 form;
    form.show();
    // FDU_BENCH_VERBOSE=1 prints when each row changed, to see where a run spends its time.
    const double shown = wallSeconds();
    if (qEnvironmentVariableIntValue("FDU_BENCH_VERBOSE") != 0)
        QObject::connect(form.FDUStatusListBox->model(), &QAbstractItemModel::rowsInserted, &form,
                         [&form, shown](const QModelIndex&, int row) {
                             std::printf("  %8.3f s  row %d  %s\n", wallSeconds() - shown, row,
                                         form.FDUStatusListBox->item(row)->text().toUtf8().constData());
                         });
    for (int i = 0; i < form.SupportedPrinterCheckedListBox->count(); ++i)
        form.SupportedPrinterCheckedListBox->item(i)->setCheckState(Qt::Checked);
    QCoreApplication::processEvents();

    const double wall0 = wallSeconds();
    const double cpu0 = processCpuSeconds();
    form.StartButton->click();
    figures.wall = wallSeconds() - wall0;
    figures.cpu = processCpuSeconds() - cpu0;

    answerMessagesAutomatically({});
    platform::setDeviceBus(nullptr);
    return figures;
}

platform::sim::PrinterConfig benchPrinter(int number)
{
    platform::sim::PrinterConfig printer;
    printer.serial = "BENCH" + std::to_string(number);
    printer.reply = {{0, "@PJL ECHO ds2 OK\r\n"}};
    printer.leaveDelayMs = 0;
    printer.comeBackDelayMs = 0;
    printer.storeTimeMs = 0;
    return printer;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::setErrorBoxHook([](const std::u16string&, const std::u16string&) {});

    std::vector<std::uint8_t> image(1 << 20);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i * 2654435761u >> 24);
    platform::ResourcesForTesting resources;
    resources.resources[111] = std::span<const std::uint8_t>(image.data(), image.size());
    platform::setResourcesForTesting(&resources);

    // One printer that stores for 20 s: most of the run is the step-3 wait.
    platform::sim::PrinterConfig storing = benchPrinter(1);
    storing.storeTimeMs = 20000;
    const RunFigures waiting = runOnce({storing});
    std::printf("wait_run_wall_s %.3f\nwait_run_cpu_s %.3f\nwait_run_updated %d\n", waiting.wall, waiting.cpu,
                waiting.updated);
    std::printf("wait_cpu_ratio %.4f\n", waiting.cpu / waiting.wall);

    // Three printers that switch and store at once: what is left is the run's own pauses.
    const RunFigures quick = runOnce({benchPrinter(1), benchPrinter(2), benchPrinter(3)});
    const double floor = 3 * kSwitchFloorSeconds + kFlashModeSettleMs / 1000.0 + 3 * kAfterTransferPauseMs / 1000.0;
    std::printf("quick_run_wall_s %.3f\nquick_run_floor_s %.3f\nquick_run_updated %d\n", quick.wall, floor,
                quick.updated);
    std::printf("run_vs_floor %.4f\n", quick.wall / floor);

    platform::setResourcesForTesting(nullptr);
    return waiting.updated == 1 && quick.updated == 3 ? 0 : 1;
}
