#pragma once
// Runs one job at a time on a thread of its own and tells the UI thread when it has ended.
// The UI thread waits for a job by running a nested event loop (waitForJob in workflow/), so the
// window keeps painting and can be dragged, and no CPU is burnt while a printer takes minutes.

#include <QObject>

#include <atomic>
#include <functional>

class QThread;

class BackgroundWorker : public QObject {
    Q_OBJECT
public:
    explicit BackgroundWorker(QObject* parent = nullptr);
    ~BackgroundWorker() override;

    // The work handler; runs on the worker's thread with the argument given to RunWorkerAsync.
    std::function<void(int argument)> DoWork;

    // Starts the job. Does nothing while a job is still running.
    void RunWorkerAsync(int argument = 0);
    // True from RunWorkerAsync until the job has ended.
    bool IsBusy() const { return busy_.load(); }

signals:
    // Emitted on the UI thread after the job has ended.
    void RunWorkerCompleted();

private:
    std::atomic<bool> busy_{false};
    QThread* thread_ = nullptr;
};
