#pragma once
// Keeping the window alive inside the long handlers of the workflow.

#include <cstdint>

// Processes every queued window event once, so that a change on screen paints before the next,
// often long, step.
void dispatchPendingEvents();

// Pauses the calling (UI) thread for ms on the process clock while it keeps dispatching events:
// the window repaints and can be dragged. The time runs on a helper thread, so an injected
// clock (tests, demo) decides how long the pause really takes.
void pauseDispatchingEvents(std::uint32_t ms);
