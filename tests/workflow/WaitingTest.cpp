// The run's waits keep the window alive, and device changes reach the window on their own.

#include "WorkflowFixture.h"

#include <QElapsedTimer>
#include <QListWidget>
#include <QTimer>

#include <condition_variable>
#include <mutex>

#include "workflow/DeviceChangeNotices.h"
#include "workflow/EventDispatch.h"

namespace {

// A clock whose sleeps last until the test opens the gate: a wait that stopped dispatching
// events while it sleeps would never see the gate open.
class GatedClock final : public platform::Clock {
public:
    std::uint32_t tickMs() override { return 0; }
    void sleepMs(std::uint32_t) override
    {
        std::unique_lock lock(mutex_);
        opened_.wait(lock, [this] { return open_; });
    }
    void open()
    {
        std::lock_guard lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

}  // namespace

TEST_F(WorkflowTest, PausesKeepDispatchingEvents)
{
    GatedClock gated;
    platform::setClock(&gated);
    bool timerRan = false;
    QTimer::singleShot(5, [&] {
        timerRan = true;
        gated.open();
    });
    pauseDispatchingEvents(3000);
    EXPECT_TRUE(timerRan);
    platform::setClock(&clock);
}

TEST_F(WorkflowTest, PolledBusChangesReachTheList)
{
    plugPrinter("CN0001");
    platform::sim::PrinterConfig late;
    late.serial = "CN0002";
    bus->plug(late, 5000);
    startWindow();
    bus->pollChanges();
    ASSERT_EQ(rosterEntries().size(), 1);

    PolledNotices notices(form.get(), [this] { return bus->pollChanges(); }, 1);
    notices.start();
    clock.advance(5000);
    QElapsedTimer waited;
    waited.start();
    while (rosterEntries().size() < 2 && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    EXPECT_EQ(rosterEntries().size(), 2);
}
