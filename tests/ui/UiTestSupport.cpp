/*
 * Keeps one QApplication for the whole test process and gives the window tests their fixture.
 * SetUp installs a fresh simulated bus as the device bus. makeWindow may swap in other build
 * constants before building Form1. TearDown undoes all of it in reverse order: window, then
 * constants, then bus, so the window is gone before its bus is. waitFor and answerNextModal pump
 * or poll the event loop, so a test can wait on a condition or get past a modal box that would
 * otherwise block it.
 */
#include "UiTestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "firmware/BuildConstants.h"
#include "platform/Device.h"
#include "ui/UI_Message.h"

// The system's font configuration keeps a few bytes for the life of the process; under the
// leak checker that is not ours to fix.
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer reads one pattern per line; this one hides leaks reported from the fontconfig
    // library.
    return "leak:libfontconfig.so\n";
}

QApplication& testApplication()
{
    // These are static because QApplication keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "ui_tests";
    static char* argv[] = {name, nullptr};
    // The application is built on the first call, on the heap, and never deleted, so every later
    // test gets the same object.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // Each pass handles events for at most 10 ms. done() is checked once more on return, so a
    // condition met right at the deadline still counts.
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

std::shared_ptr<bool> answerNextModal(std::function<void(QWidget& box)> inspect)
{
    auto answered = std::make_shared<bool>(false);
    // The timer is parented to the application so it outlives the caller's frame. It polls every 5
    // ms.
    auto* poll = new QTimer(&testApplication());
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answered, inspect] {
        QWidget* box = QApplication::activeModalWidget();
        if (box == nullptr || !box->isVisible())
            return;
        // The timer is stopped before inspect runs, so one box is answered once and a later box is
        // left alone.
        poll->stop();
        poll->deleteLater();
        if (inspect)
            inspect(*box);
        if (auto* dialog = qobject_cast<UI_Message*>(box))
            dialog->UI_OkButton->click();
        else if (auto* stock = qobject_cast<QMessageBox*>(box))
            stock->button(QMessageBox::Ok)->click();
        else
            box->close();
        *answered = true;
    });
    poll->start();
    return answered;
}

void WindowTest::SetUp()
{
    testApplication();
    bus = std::make_unique<platform::sim::SimulatedBus>();
    platform::setDeviceBus(bus.get());
}

void WindowTest::TearDown()
{
    // The window goes first, while the bus and constants it was built with still exist.
    window.reset();
    build::setConstantsForTesting(nullptr, nullptr);
    platform::setDeviceBus(nullptr);
    bus.reset();
}

Form1& WindowTest::makeWindow(const char16_t* product, const char16_t* fhxFile)
{
    // Constants change only when an argument is given; a missing one keeps the build's current
    // value.
    if (product != nullptr || fhxFile != nullptr)
        build::setConstantsForTesting(product != nullptr ? product : build::productName(),
                                      fhxFile != nullptr ? fhxFile : build::fhxFileName());
    // Any earlier window of this test is destroyed here.
    window = std::make_unique<Form1>();
    return *window;
}

void WindowTest::setUpLanguages(Form1& w)
{
    w.App_LoadProductLogo();
    w.App_SelectDefaultLanguage();
    w.openStringTables();
    w.App_ChangeLanguage(w.gLanguageImageListIndex);
}

int WindowTest::plugPrinter(const std::string& serial)
{
    platform::sim::PrinterConfig config;
    config.serial = serial;
    return bus->plug(config);
}
