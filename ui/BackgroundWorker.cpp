#include "ui/BackgroundWorker.h"

#include <QThread>

BackgroundWorker::BackgroundWorker(QObject* parent) : QObject(parent) {}

BackgroundWorker::~BackgroundWorker()
{
    if (thread_) {
        thread_->wait();
        delete thread_;
    }
}

void BackgroundWorker::RunWorkerAsync(int argument)
{
    if (busy_.exchange(true))
        return;
    if (thread_) {
        thread_->wait();
        delete thread_;
    }
    thread_ = QThread::create([this, argument] {
        if (DoWork)
            DoWork(argument);
    });
    // finished is delivered to this object's (the UI) thread; only then is the job over for
    // the UI thread, which is what orders the job's writes before the UI thread's reads.
    connect(thread_, &QThread::finished, this, [this] {
        busy_.store(false);
        emit RunWorkerCompleted();
    });
    thread_->start();
}
