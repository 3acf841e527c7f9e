#include "workflow/EventDispatch.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include "platform/Clock.h"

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
    QEventLoop loop;
    QObject::connect(sleeper, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    sleeper->start();
    // A clock that does not really sleep may have finished already; the queued quit still
    // arrives, so exec() returns either way.
    loop.exec();
    sleeper->wait();
    delete sleeper;
}
