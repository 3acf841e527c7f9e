#include "workflow/EventDispatch.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <functional>

#include "platform/Clock.h"
#include "ui/BackgroundWorker.h"

namespace {

// Dispatches events until done(). Whatever makes done() true is a queued call that this thread
// handles, and waking for it is what WaitForMoreEvents does. No QEventLoop: an exit request
// makes its exec() return at once.
void dispatchEventsUntil(const std::function<bool()>& done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

}  // namespace

void dispatchPendingEvents()
{
    // Inside an event handler the glib event loop skips the posted events that were already
    // queued when that handler's own event was delivered; sending them explicitly handles
    // everything that is pending, wherever this is called from.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void pauseDispatchingEvents(std::uint32_t ms)
{
    QThread* sleeper = QThread::create([ms] { platform::sleep(ms); });
    bool finished = false;
    QObject receiver;
    QObject::connect(sleeper, &QThread::finished, &receiver, [&finished] { finished = true; }, Qt::QueuedConnection);
    sleeper->start();
    // A clock that does not really sleep may have finished already; the queued call still
    // arrives.
    dispatchEventsUntil([&finished] { return finished; });
    sleeper->wait();
    delete sleeper;
}

void waitForJob(BackgroundWorker& worker, const std::function<void()>& onExitRequest)
{
    if (!worker.IsBusy())
        return;
    {
        // A loop of its own first, only to learn of an exit request as it happens.
        QEventLoop loop;
        QObject::connect(&worker, &BackgroundWorker::RunWorkerCompleted, &loop, &QEventLoop::quit);
        if (worker.IsBusy())
            loop.exec();
    }
    if (!worker.IsBusy())
        return;
    if (onExitRequest)
        onExitRequest();
    dispatchEventsUntil([&worker] { return !worker.IsBusy(); });
}

bool eventLoopExitRequested()
{
    QEventLoop probe;
    bool ranThrough = false;
    QTimer::singleShot(0, &probe, [&] {
        ranThrough = true;
        probe.quit();
    });
    probe.exec();
    return !ranThrough;
}
