// Measures the start-up sequence, from the window's creation to the window shown, with the
// carried image proving itself (hashed where it lies, the build's 77 MB) and without (the same
// program with the image hidden from the check), alternating, and prints both and their ratio:
//   startup_with_check_s     median over the rounds
//   startup_without_check_s  median over the rounds
//   check_added_s            the difference
//   startup_ratio            with over without
//   image_bytes, hash_mb_per_s   the image and how fast the check hashes it
//   check_cpu_s, hash_mb_per_cpu_s   the same in CPU time of the checking thread, which a
//                                    machine shared with other work does not inflate
// Two simulated printers are plugged in, so the first roster is part of both figures.

#include <QApplication>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <vector>

#include "AutoAnswer.h"
#include "firmware/CarriedImage.h"
#include "firmware/Transfer.h"
#include "platform/Clock.h"
#include "platform/ErrorBox.h"
#include "platform/Resource.h"
#include "platform/sim/SimulatedBus.h"
#include "printer_link/PrinterLink.h"
#include "ui/Form1.h"
#include "ui/UI_Message.h"

namespace {

double seconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One start: create the window, show it (the load runs first), and wait until it is on screen.
double startOnce(bool& shown)
{
    std::memset(&gFDUPrinterInfo, 0, sizeof gFDUPrinterInfo);
    const double start = seconds();
    Form1 form;
    form.show();
    while (form.isVisible() && !(form.windowHandle() && form.windowHandle()->isExposed()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    const double took = seconds() - start;
    shown = form.isVisible();
    form.close();
    QCoreApplication::processEvents();
    return took;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::setErrorBoxHook([](const std::u16string&, const std::u16string&) {});
    int messages = 0;
    answerMessagesAutomatically([&](const UI_MessageInfo&, UI_Message&) { ++messages; });

    platform::sim::SimulatedBus bus;
    platform::setDeviceBus(&bus);
    for (const char* serial : {"BENCH1", "BENCH2"}) {
        platform::sim::PrinterConfig printer;
        printer.serial = serial;
        bus.plug(printer);
    }

    const platform::Module* module = platform::ownModule();
    const std::size_t imageBytes =
        platform::sizeofResource(module, platform::findResource(module, firmware::kImageResourceId));
    // Without: the check finds no image to prove, and passes at once.
    const platform::ResourcesForTesting noImage;

    constexpr int kRounds = 7;
    std::vector<double> with;
    std::vector<double> without;
    bool allShown = true;
    startOnce(allShown);  // warms the fonts, pictures and string tables for both
    for (int round = 0; round < kRounds; ++round) {
        bool shown = false;
        with.push_back(startOnce(shown));
        allShown = allShown && shown;
        platform::setResourcesForTesting(&noImage);
        without.push_back(startOnce(shown));
        allShown = allShown && shown;
        platform::setResourcesForTesting(nullptr);
    }

    const double hashStart = seconds();
    const double hashCpuStart = threadCpuSeconds();
    const firmware::CarriedImageCheck check = firmware::checkCarriedImage();
    const double hashCpu = threadCpuSeconds() - hashCpuStart;
    const double hashTook = seconds() - hashStart;

    const double w = median(with);
    const double wo = median(without);
    std::printf("image_bytes %zu\n", imageBytes);
    std::printf("startup_with_check_s %.4f\nstartup_without_check_s %.4f\n", w, wo);
    std::printf("check_added_s %.4f\n", w - wo);
    std::printf("startup_ratio %.3f\n", w / wo);
    std::printf("hash_mb_per_s %.1f\n", static_cast<double>(imageBytes) / 1e6 / hashTook);
    // The CPU the check itself took: what the wall figures come to on a machine not shared.
    std::printf("check_cpu_s %.4f\nhash_mb_per_cpu_s %.1f\n", hashCpu, static_cast<double>(imageBytes) / 1e6 / hashCpu);

    answerMessagesAutomatically({});
    platform::setDeviceBus(nullptr);
    // Every start showed its window and no message: the image proved itself each time.
    return allShown && messages == 0 && check.intact && imageBytes > 0 ? 0 : 1;
}
