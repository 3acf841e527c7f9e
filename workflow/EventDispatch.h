#pragma once
// Keeping the window alive inside the long handlers of the workflow.

#include <cstdint>
#include <functional>

class BackgroundWorker;

// Processes every queued window event once, so that a change on screen paints before the next,
// often long, step.
void dispatchPendingEvents();

// Pauses the calling (UI) thread for ms on the process clock while it keeps dispatching events:
// the window repaints and can be dragged. The time runs on a helper thread, so an injected
// clock (tests, demo) decides how long the pause really takes.
void pauseDispatchingEvents(std::uint32_t ms);

// Dispatches window events until the worker's job has ended, and returns only then. Telling the
// application's event loop to exit ends every nested event loop at once, and makes each new one
// return at once, so the wait does not rest on one: the job's result is read after it, and the
// window must not be torn down under a job that still uses it. onExitRequest, when given, runs
// at once when the event loop is told to exit during the wait.
void waitForJob(BackgroundWorker& worker, const std::function<void()>& onExitRequest = {});

// True when the application's event loop has been told to exit (QCoreApplication::exit, or a
// quit that nothing refused): an event loop started now returns at once. Dispatches pending
// events to find out.
bool eventLoopExitRequested();
