// Ending the program while a run is under way never cuts an image short: neither an exit of the
// event loop nor SIGTERM, SIGINT or SIGHUP. Worker threads take no signals.

#include "WorkflowFixture.h"

#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QProcess>
#include <QStandardPaths>
#include <QListWidget>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <mutex>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include "AutoAnswer.h"
#include "ui/UI_Message.h"

#include "workflow/ProgramEnd.h"
#include "workflow/UpdateRun.h"

namespace {

std::string sha256Hex(const std::vector<std::uint8_t>& bytes)
{
    return QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                    QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

bool onUiThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Waits on the calling worker until the UI thread has taken the end request, as it does while
// a long transfer is still going out.
void waitUntilTheRunKnows()
{
    for (int i = 0; i < 5000 && !runEndRequestedNow(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace

class EndingTest : public WorkflowTest {
protected:
    // Presses START inside the application's own event loop, as the program runs it, and
    // returns the loop's exit code once it has ended.
    int runStartInEventLoop()
    {
        QTimer::singleShot(0, form.get(), [this] { pressStart(); });
        return QCoreApplication::exec();
    }
};

TEST_F(EndingTest, ExitOfTheEventLoopMidTransferWaitsForTheTransfer)
{
    const int first = plugPrinter("CN0001");
    const int second = plugPrinter("CN0002");
    startWindow();
    tick(0);
    tick(1);
    bool exitSent = false;
    reorderingBus->onOpen = [&](platform::OpenMode mode) {
        if (mode != platform::OpenMode::ExclusiveWriteOnly || exitSent)
            return;
        exitSent = true;
        // The image is about to go out on the worker; the application is told to exit meanwhile.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { QCoreApplication::exit(7); }, Qt::BlockingQueuedConnection);
    };
    testing::internal::CaptureStderr();
    const int exitCode = runStartInEventLoop();
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_EQ(exitCode, 7);
    EXPECT_TRUE(exitSent);
    // START returned only once the transfer had ended, and it was whole.
    EXPECT_FALSE(form->SendFhxBGWorker->IsBusy());
    EXPECT_EQ(bus->imageSha256Hex(first), sha256Hex(image));
    EXPECT_EQ(bus->imageLength(second), 0u);
    EXPECT_EQ(rowTexts(), QStringList({text("StrRes_StatusStoringAndUpdating"), text("StrRes_StatusInFlashMode")}));
    EXPECT_TRUE(messages.empty());
    EXPECT_NE(said.find("update run ended early"), std::string::npos) << said;
    EXPECT_NE(said.find("CN0001: " + text("StrRes_StatusStoringAndUpdating").toStdString()), std::string::npos) << said;
    form.reset();  // the window goes with no job left to outlive it
}

TEST_F(EndingTest, EndSignalFinishesThePrinterBeingHandledAndStartsNoOther)
{
    struct Case {
        const char* when;
        int signal;
        // Where the signal comes: a row showing this text (on the UI thread), or the transfer
        // opening its device (worker) or the storing wait looking at it (worker).
        const char* rowText;
        bool duringTransfer;
        bool whileStoring;
        std::vector<const char*> rowsAfter;
        bool firstGetsImage;
    };
    const std::vector<Case> cases = {
        {"during the first transfer", SIGTERM, nullptr, true, false,
         {"StrRes_StatusStoringAndUpdating", "StrRes_StatusInFlashMode"}, true},
        {"while the first printer stores", SIGINT, nullptr, false, true,
         {"StrRes_StatusStoringAndUpdating", "StrRes_StatusStoringAndUpdating"}, true},
        {"as the first printer is about to switch", SIGHUP, "StrRes_StatusSettingFlashMode", false, false,
         {"StrRes_StatusInIdleMode", "StrRes_StatusInIdleMode"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        TearDown();
        SetUp();
        const int first = plugPrinter("CN0001", [](auto& p) { p.staysInFlashMode = true; });
        const int second = plugPrinter("CN0002", [](auto& p) { p.staysInFlashMode = true; });
        startWindow();
        tick(0);
        tick(1);
        EndSignals endSignals;
        ASSERT_TRUE(endSignals.start());
        const pthread_t uiThread = pthread_self();
        std::atomic<bool> sent{false};
        std::atomic<bool> storing{false};
        // Sent to the UI thread, which blocks it: it waits for the signalfd.
        auto sendSignal = [&] {
            if (!sent.exchange(true))
                pthread_kill(uiThread, c.signal);
        };
        onRowChange = [&](const RowChange& change) {
            if (c.rowText && change.row == 0 && change.text == text(c.rowText))
                sendSignal();
            if (change.row == 1 && change.text == text("StrRes_StatusStoringAndUpdating"))
                storing = true;
        };
        reorderingBus->onOpen = [&](platform::OpenMode mode) {
            if (onUiThread())
                return;
            const bool transfer = mode == platform::OpenMode::ExclusiveWriteOnly;
            if ((c.duringTransfer && transfer) || (c.whileStoring && storing.load() && !transfer)) {
                sendSignal();
                waitUntilTheRunKnows();
            }
        };
        testing::internal::CaptureStderr();
        const int exitCode = runStartInEventLoop();
        const std::string said = testing::internal::GetCapturedStderr();

        EXPECT_EQ(exitCode, 128 + c.signal);
        EXPECT_TRUE(sent.load());
        EXPECT_EQ(bus->imageLength(first), c.firstGetsImage ? image.size() : 0u);
        EXPECT_EQ(bus->imageLength(second), c.whileStoring ? image.size() : 0u);
        if (!c.firstGetsImage) {
            EXPECT_TRUE(bus->idleWrites(first).empty());
        }
        EXPECT_TRUE(bus->idleWrites(second).empty() || c.firstGetsImage);
        QStringList expected;
        for (const char* key : c.rowsAfter)
            expected << text(key);
        EXPECT_EQ(rowTexts(), expected);
        // No dialog waits for a click; standard error has the result.
        EXPECT_TRUE(messages.empty());
        EXPECT_NE(said.find("update run ended early (SIG"), std::string::npos) << said;
        EXPECT_NE(said.find("0 of 2 printers updated"), std::string::npos) << said;
        EXPECT_TRUE(form->AppCloseButton->isEnabled());
        // The storing wait was cut short, not sat out for 190 s.
        EXPECT_LT(clock.tickMs(), 120'000u);
    }
}

// After the request nobody is taken to be at the window: the transfer's failure message, raised
// by its worker, goes to standard error and is answered, instead of holding the run for a click.
TEST_F(EndingTest, MessagesAfterAnEndRequestGoToStandardErrorAndAreAnswered)
{
    plugPrinter("CN0001", [](auto& p) { p.dropAfterImageBytes = 100'000; });
    startWindow();
    tick(0);
    answerMessagesAutomatically({});  // real dialogs, that wait for a click
    EndSignals endSignals;
    ASSERT_TRUE(endSignals.start());
    const pthread_t uiThread = pthread_self();
    reorderingBus->onOpen = [&](platform::OpenMode mode) {
        if (mode == platform::OpenMode::ExclusiveWriteOnly) {
            pthread_kill(uiThread, SIGTERM);
            waitUntilTheRunKnows();
        }
    };
    bool heldForAClick = false;
    QTimer::singleShot(10'000, form.get(), [&] {
        heldForAClick = true;
        QCoreApplication::exit(1);
    });
    testing::internal::CaptureStderr();
    const int exitCode = runStartInEventLoop();
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(heldForAClick);
    EXPECT_EQ(exitCode, 128 + SIGTERM);
    EXPECT_NE(said.find("fdu: message: "), std::string::npos) << said;
    EXPECT_EQ(rowTexts(), QStringList({text("StrRes_StatusFlashingTimeout")}));
}

TEST_F(EndingTest, EndSignalOutsideARunClosesAtOnce)
{
    const int printer = plugPrinter("CN0001");
    startWindow();
    EndSignals endSignals;
    ASSERT_TRUE(endSignals.start());
    QTimer::singleShot(0, [] { pthread_kill(pthread_self(), SIGTERM); });
    EXPECT_EQ(QCoreApplication::exec(), 128 + SIGTERM);
    EXPECT_TRUE(bus->idleWrites(printer).empty());
}

TEST_F(EndingTest, WorkerThreadsTakeNoOrdinarySignals)
{
    plugPrinter("CN0001");
    startWindow();
    tick(0);
    std::mutex mutex;
    std::vector<sigset_t> workerMasks;
    reorderingBus->onOpen = [&](platform::OpenMode) {
        if (onUiThread())
            return;
        sigset_t mask;
        pthread_sigmask(SIG_BLOCK, nullptr, &mask);
        std::lock_guard lock(mutex);
        workerMasks.push_back(mask);
    };
    pressStart();

    ASSERT_FALSE(workerMasks.empty());
    for (const sigset_t& mask : workerMasks) {
        for (int s : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGCHLD, SIGWINCH, SIGCONT,
                      SIGTSTP, SIGRTMIN, SIGRTMAX})
            EXPECT_EQ(sigismember(&mask, s), 1) << s;
        // A fault of the thread itself must still reach its handler.
        EXPECT_EQ(sigismember(&mask, SIGSEGV), 0);
    }
    // The UI thread still takes them.
    sigset_t uiMask;
    pthread_sigmask(SIG_BLOCK, nullptr, &uiMask);
    EXPECT_EQ(sigismember(&uiMask, SIGUSR1), 0);
}

namespace {

// The load that the first showing runs dispatches events before it lists the printers.
void tickAllAndStartOnceShown(Form1& window, bool closeWhenRunEnds)
{
    QTimer::singleShot(0, &window, [&window, closeWhenRunEnds] {
        if (!window.isVisible()) {
            tickAllAndStartOnceShown(window, closeWhenRunEnds);
            return;
        }
        for (int i = 0; i < window.SupportedPrinterCheckedListBox->count(); ++i)
            window.SupportedPrinterCheckedListBox->item(i)->setCheckState(Qt::Checked);
        window.StartButton->click();  // returns when the run has ended
        if (closeWhenRunEnds)
            window.AppCloseButton->click();
    });
}

// The whole program in a process of its own, on two ticked simulated printers:
// asTheFirstImageGoesOut runs on the worker as the first image is about to go out. Prints what
// each printer took, then ends the process with the program's exit code, or with 1 when
// atEnd, run after the program, says something was wrong.
[[noreturn]] void runWholeProgram(const std::function<void()>& asTheFirstImageGoesOut, bool closeWhenRunEnds,
                                  const std::function<bool()>& atEnd = {})
{
    platform::VirtualClock clock;
    platform::setClock(&clock);
    platform::sim::SimulatedBus printers;
    ReorderingBus bus(printers);
    platform::setDeviceBus(&bus);
    std::vector<std::uint8_t> image(300'007, 0x5a);
    platform::ResourcesForTesting resources;
    resources.resources[111] = std::span<const std::uint8_t>(image.data(), image.size());
    platform::setResourcesForTesting(&resources);
    platform::sim::PrinterConfig config;
    config.storeTimeMs = 1000;
    config.serial = "CN0001";
    const int first = printers.plug(config);
    config.serial = "CN0002";
    const int second = printers.plug(config);

    std::atomic<bool> started{false};
    bus.onOpen = [&](platform::OpenMode mode) {
        if (mode == platform::OpenMode::ExclusiveWriteOnly && !started.exchange(true))
            asTheFirstImageGoesOut();
    };
    static int argc = 1;
    static char name[] = "fdu";
    static char* argv[] = {name, nullptr};
    const int exitCode = runMainWindow(argc, argv, [closeWhenRunEnds](Form1& window) {
        answerMessagesAutomatically([](const UI_MessageInfo& info, UI_Message&) {
            std::fprintf(stderr, "dialog: %s\n", info.MessageStr.toUtf8().constData());
        });
        tickAllAndStartOnceShown(window, closeWhenRunEnds);
    });
    std::fprintf(stderr, "first printer took %llu of %zu bytes, second printer %llu bytes\n",
                 static_cast<unsigned long long>(printers.imageLength(first)), image.size(),
                 static_cast<unsigned long long>(printers.imageLength(second)));
    if (atEnd && !atEnd())
        std::exit(1);
    std::exit(exitCode);
}

// Stands in for systemd-logind on a bus of its own: hands out the read end's partner of a pipe
// as the inhibitor lock, so the test sees when the last copy of it is closed.
class FakeLogind : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    std::mutex mutex;
    QStringList calls;
    int lockReadEnd = -1;

    // True while someone holds the lock handed out.
    bool lockHeld()
    {
        std::lock_guard lock(mutex);
        pollfd p{lockReadEnd, POLLIN, 0};
        return lockReadEnd >= 0 && ::poll(&p, 1, 0) == 0;
    }

public slots:
    QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why, const QString& mode)
    {
        std::lock_guard lock(mutex);
        calls << what + "|" + mode + "|" + who + "|" + (why.isEmpty() ? "" : "why");
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return {};
        lockReadEnd = ends[0];
        QDBusUnixFileDescriptor handedOut(ends[1]);  // a copy of its own
        ::close(ends[1]);
        return handedOut;
    }
};

}  // namespace

// SIGTERM to the whole process, not to one thread: every thread must have it blocked for it to
// wait for the signalfd; one that does not would die of it at once.
TEST(EndSignalToTheProcess, TheImageGoingOutIsFinishedAndTheProcessExits)
{
#if defined(__SANITIZE_THREAD__)
    // The whole program paints its window, which hands image work to Qt's own thread pool, and
    // its workers post to the UI thread through Qt's event queue: both are ordered by futexes
    // inside the uninstrumented Qt, which the sanitizer cannot see. The run's own hand-over is
    // covered by the other tests here; this one runs in the plain and address-sanitizer suites.
    GTEST_SKIP() << "the whole program's window runs on Qt internals the sanitizer cannot see";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runWholeProgram(
                    [] {
                        ::kill(::getpid(), SIGTERM);
                        waitUntilTheRunKnows();
                    },
                    false),
                testing::ExitedWithCode(128 + SIGTERM),
                "update run ended early \\(SIGTERM\\): 0 of 2 printers updated.*"
                "first printer took 300007 of 300007 bytes, second printer 0 bytes");
}

TEST(SleepInhibitor, HeldFromStartToTheEndOfTheRun)
{
    if (QStandardPaths::findExecutable("dbus-daemon").isEmpty())
        GTEST_SKIP() << "no dbus-daemon to stand in for the system bus";
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "Qt's D-Bus thread hands its messages over on futexes the sanitizer cannot see";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // The daemon would inherit the pipe that the test reads this process's output from,
            // and keep it open past the end: it goes before this process does.
            QProcess daemon;
            auto stopDaemon = [&daemon] {
                daemon.kill();
                daemon.waitForFinished();
            };
            daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
            if (!daemon.waitForReadyRead(10000)) {
                stopDaemon();
                std::exit(3);
            }
            const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
            qputenv("DBUS_SYSTEM_BUS_ADDRESS", address.toUtf8());
            QThread logindThread;
            FakeLogind logind;
            logind.moveToThread(&logindThread);
            logindThread.start();
            QDBusConnection fake = QDBusConnection::connectToBus(address, "fake-logind");
            if (!fake.registerService("org.freedesktop.login1") ||
                !fake.registerObject("/org/freedesktop/login1", &logind, QDBusConnection::ExportAllSlots)) {
                stopDaemon();
                std::exit(4);
            }
            std::atomic<bool> heldDuringTransfer{false};
            runWholeProgram([&] { heldDuringTransfer = logind.lockHeld(); }, true, [&] {
                std::fprintf(stderr, "calls: %s; held during the transfer: %d; held after: %d\n",
                             logind.calls.join(", ").toUtf8().constData(), heldDuringTransfer.load(),
                             logind.lockHeld());
                stopDaemon();
                return true;
            });
        },
        testing::ExitedWithCode(0),
        "calls: sleep:shutdown\\|block\\|[^|]+ FDU\\|why; held during the transfer: 1; held after: 0");
}

#include "EndingTest.moc"
