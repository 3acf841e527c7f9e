/*
 * Turns end signals and event-loop exits into either an immediate exit or a deferred end of an
 * update run, through atomics shared by the functions here. EndSignals reads a signalfd on the UI
 * thread and calls requestProgramEnd, which exits at once when no run is marked active and
 * otherwise keeps the first signal; endEndableRun then exits with 128 plus it. blockEndSignals
 * must run before any thread starts. Noting an end request installs a filter that writes each
 * later dialog to standard error and accepts it.
 */
#include "workflow/ProgramEnd.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include "ui/UI_Message.h"
#include "workflow/EventDispatch.h"

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};
// Raised by a fault of the thread itself; blocked, they would kill it without any handler.
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT};

// True only between beginEndableRun and endEndableRun; decides whether a request exits at once or
// waits for the run.
std::atomic<bool> runActive{false};
std::atomic<bool> endRequested{false};
// Holds the first signal of a run only: later ones fail the compare-exchange in requestProgramEnd
// and are just reported.
std::atomic<int> endSignal{0};
// Set only for a request outside a run: SIGTERM (15) stores 143, which requestedExitCode returns.
std::atomic<int> exitCode{0};

sigset_t endSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (int s : kEndSignals)
        sigaddset(&set, s);
    return set;
}

QString signalName(int signalNumber)
{
    return QStringLiteral("SIG") + QLatin1String(sigabbrev_np(signalNumber));
}

QString textOfDialog(QDialog& dialog)
{
    if (auto* message = qobject_cast<UI_Message*>(&dialog))
        return message->gUI_Message_MessageStr;
    if (auto* box = qobject_cast<QMessageBox*>(&dialog))
        return box->text();
    return dialog.windowTitle();
}

// Once the program has been asked to end, a modal message would hold it for a click that may
// never come: each one is written to standard error and answered as it shows.
class MessagesToStandardError final : public QObject {
public:
    static void install()
    {
        static MessagesToStandardError* filter = nullptr;
        // One filter per process; a second call, or one made before the application object exists,
        // does nothing.
        if (filter != nullptr || QCoreApplication::instance() == nullptr)
            return;
        filter = new MessagesToStandardError(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
        // Dialogs already showing will get no further Show event, so they are answered here.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
                answer(*dialog);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Show && endRequested.load())
            if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow())
                answer(*dialog);
        // Returning false lets the dialog go on handling its own Show event.
        return false;
    }

private:
    using QObject::QObject;

    static void answer(QDialog& dialog)
    {
        const QString text = textOfDialog(dialog).simplified();
        if (!text.isEmpty())
            reportOnStandardError(QStringLiteral("message: ") + text);
        // Accepted on a later pass of the event loop, once the Show being handled is done, so a
        // modal exec returns.
        QTimer::singleShot(0, &dialog, [d = &dialog] { d->accept(); });
    }
};

void noteEndRequest()
{
    endRequested.store(true);
    MessagesToStandardError::install();
}

}  // namespace

void blockEndSignals()
{
    const sigset_t set = endSignalSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void blockSignalsOfWorkerThread()
{
    sigset_t set;
    sigfillset(&set);
    for (int s : kFaultSignals)
        sigdelset(&set, s);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

EndSignals::EndSignals(QObject* parent) : QObject(parent) {}

EndSignals::~EndSignals()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool EndSignals::start(std::string* error)
{
    // The signals must be blocked, or they are delivered in the ordinary way instead of queuing
    // for the signalfd.
    blockEndSignals();
    const sigset_t set = endSignalSet();
    // Non-blocking, so the read loop below stops once the queue is empty instead of stalling the
    // UI thread.
    fd_ = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (fd_ < 0) {
        if (error)
            *error = std::strerror(errno);
        return false;
    }
    auto* notifier = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        signalfd_siginfo info;
        // Each read takes one queued signal; several may be pending when the notifier fires.
        while (::read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info))
            requestProgramEnd(static_cast<int>(info.ssi_signo));
    });
    return true;
}

void requestProgramEnd(int signalNumber)
{
    if (!runActive.load()) {
        // 128 plus the signal number, the shell's way of reporting death by a signal: SIGINT (2)
        // gives 130.
        exitCode.store(128 + signalNumber);
        QCoreApplication::exit(128 + signalNumber);
        return;
    }
    int none = 0;
    if (endSignal.compare_exchange_strong(none, signalNumber))
        reportOnStandardError(QStringLiteral("%1: the printer being updated is finished first; no further printer is "
                                             "started, then the program ends")
                                  .arg(signalName(signalNumber)));
    else
        reportOnStandardError(QStringLiteral("%1: still finishing the printer being updated")
                                  .arg(signalName(signalNumber)));
    noteEndRequest();
}

int requestedExitCode()
{
    return exitCode.load();
}

void beginEndableRun()
{
    // Clears what a previous run left, so an old request does not end the new one.
    endRequested.store(false);
    endSignal.store(0);
    runActive.store(true);
}

void endEndableRun()
{
    runActive.store(false);
    if (const int signalNumber = endSignal.load())
        QCoreApplication::exit(128 + signalNumber);
}

bool runEndRequested()
{
    if (endRequested.load())
        return true;
    // Probing runs an event loop, so it is done only while no request is stored yet.
    if (eventLoopExitRequested())
        noteEventLoopExit();
    return endRequested.load();
}

bool runEndRequestedNow()
{
    return endRequested.load();
}

void noteEventLoopExit()
{
    if (!endRequested.load())
        reportOnStandardError(QStringLiteral("asked to exit: the printer being updated is finished first; no further "
                                             "printer is started"));
    noteEndRequest();
}

int runEndSignal()
{
    return endSignal.load();
}

void reportOnStandardError(const QString& line)
{
    std::fprintf(stderr, "fdu: %s\n", line.toUtf8().constData());
    std::fflush(stderr);
}
