#pragma once
// Ending the program without cutting an image short.
//
// SIGTERM, SIGINT and SIGHUP are taken on the UI thread, from a signalfd. Outside an update run
// they close the program at once. During a run they stop it from starting another printer: the
// printer being handled finishes (or fails) cleanly, the run reports on standard error, and the
// program exits with 128 + the signal's number. An exit of the application's event loop during a
// run ends it the same way. From such a request on nobody is taken to be at the window (the
// session may be gone): every message goes to standard error and is answered at once.
//
// Worker threads block every signal they can, so that an ordinary signal is taken by the UI
// thread and never cuts a write to a printer (a cut usblp write leaves bytes in flight).

#include <QObject>

#include <string>

// Blocks SIGTERM, SIGINT and SIGHUP in the calling thread. Called on the main thread before any
// other thread is started, so that every thread inherits the block: the signals then wait for
// the signalfd instead of killing the process.
void blockEndSignals();

// Blocks, in the calling thread, every signal that can be blocked from outside; the synchronous
// fault signals stay deliverable (blocked, a fault kills without a report). Called by each
// worker job as it starts; the device layer may unblock a signal of its own around its writes.
void blockSignalsOfWorkerThread();

// Reads the end signals from a signalfd on the thread it lives on and hands each one to
// requestProgramEnd.
class EndSignals : public QObject {
    Q_OBJECT
public:
    explicit EndSignals(QObject* parent = nullptr);
    ~EndSignals() override;
    // False, with the reason, when the signalfd cannot be made; the signals then stay blocked
    // and pending, and the program can still be closed from its window.
    bool start(std::string* error = nullptr);

private:
    int fd_ = -1;
};

// What the program does on an end signal (see above). Also reached through EndSignals.
void requestProgramEnd(int signalNumber);
// 128 + the number of a signal that asked the program to end outside a run, else 0.
int requestedExitCode();

// ---- For the update run ----

// Marks the run as begun: end requests from now on wait for the printer being handled.
void beginEndableRun();
// Ends the mark; when a signal asked the run to end, tells the event loop to exit with 128 + its
// number.
void endEndableRun();
// True once the run has been asked to end, by a signal or by an exit of the event loop: no
// further printer may be started. Dispatches pending events to find out; UI thread only.
bool runEndRequested();
// The same without looking at the event loop, from any thread (a worker's wait).
bool runEndRequestedNow();
// Called when the UI thread found the event loop told to exit while it waited for a job.
void noteEventLoopExit();
// The signal that asked the run to end, 0 when none did.
int runEndSignal();
// Prints one line to standard error, prefixed with the program's name.
void reportOnStandardError(const QString& line);
